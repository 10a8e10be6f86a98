// The command table and the line parser; the handlers are in ConsoleCommandHandlers.cpp
// (game, settings and debug switches) and ConsoleNetworkCommands.cpp (roles, hosts, chat).

#include "framework/ConsoleCommands.h"

#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"

// The order of these calls is the order of the help list and of the search in Execute. Names must
// be in lower case, because Execute lowers the typed word before comparing. The second text is
// only shown by help; no argument is checked against it.
CConsoleCommands::CConsoleCommands()
{
    Register("help", "", &CConsoleCommands::CmdHelp);
    Register("log", "int/double/string", &CConsoleCommands::CmdLog);
    Register("objectcount", "", &CConsoleCommands::CmdObjectCount);
    Register("playbgm", "filename", &CConsoleCommands::CmdPlayBgm);
    Register("stopbgm", "", &CConsoleCommands::CmdStopBgm);
    Register("chat", "message", &CConsoleCommands::CmdChat);
    Register("scalegravity", "float", &CConsoleCommands::CmdScaleGravity);
    Register("loadlevel", "levelname", &CConsoleCommands::CmdLoadLevel);
    Register("createobject", "objectName", &CConsoleCommands::CmdCreateObject);
    Register("listlevelnames", "", &CConsoleCommands::CmdListLevelNames);
    Register("setnetmode", "host/client", &CConsoleCommands::CmdSetNetMode);
    Register("listnethosts", "", &CConsoleCommands::CmdListNetHosts);
    Register("connecthostindex", "hostIndex", &CConsoleCommands::CmdConnectHostIndex);
    Register("togglecam", "", &CConsoleCommands::CmdToggleCam);
    Register("connecthostip", "xxx.xxx.xxx.xxx", &CConsoleCommands::CmdConnectHostIp);
    Register("toggledd", "", &CConsoleCommands::CmdToggleDebugDraw);
    Register("togglegraphicsprofiler", "", &CConsoleCommands::CmdToggleGraphicsProfiler);
    Register("togglepostprocess", "", &CConsoleCommands::CmdTogglePostProcess);
    Register("physicsdebug", "-b: draw bounding, -k: draw kd-tree, -all, -none",
             &CConsoleCommands::CmdPhysicsDebug);
    Register("toggleframestep", "", &CConsoleCommands::CmdToggleFrameStep);
    Register("scaletime", "", &CConsoleCommands::CmdScaleTime);
    Register("lookat", "object name", &CConsoleCommands::CmdLookAt);
    Register("editor", "", &CConsoleCommands::CmdEditor);
    Register("aidebug", "", &CConsoleCommands::CmdAiDebug);
    Register("playaidebug", "", &CConsoleCommands::CmdPlayAiDebug);
    // A second entry of the same command: the first one always runs, help lists both.
    Register("createobject", "objectname", &CConsoleCommands::CmdCreateObject);
    Register("save", "filename", &CConsoleCommands::CmdSave);
    Register("createspawnpoint", "spawn point type", &CConsoleCommands::CmdCreateSpawnPoint);
    Register("newlevel", "", &CConsoleCommands::CmdNewLevel);
    Register("setfps", "float", &CConsoleCommands::CmdSetFps);
    Register("togglestickcam", "", &CConsoleCommands::CmdToggleStickCam);
    Register("videoram", "", &CConsoleCommands::CmdVideoRam);
    Register("setfov", "", &CConsoleCommands::CmdSetFov);
}

// Duplicate names are accepted as they come. The handler is a member function pointer, which
// Execute calls on this same object.
void CConsoleCommands::Register(const std::string& name, const std::string& help, Handler handler)
{
    Commands_.push_back({handler, name, help});
}

// Args_ and LoneWord_ are how a handler receives its input, so they hold good only until the next
// call. "setfps 60" runs CmdSetFps with the single argument "60".
void CConsoleCommands::Execute(const std::string& line)
{
    Args_.clear();
    const std::size_t space = line.find(' ');
    // Without a space the count is npos and the whole line is taken. A line that starts with a
    // space gives an empty word, which matches no command.
    std::string word = line.substr(0, space);
    ToLowerInPlace(word);
    for (const SConsoleCommand& command : Commands_)
    {
        if (command.Name != word)
        {
            continue;
        }
        // Split at every single space after the word; without a space the whole line is the
        // one argument.
        LoneWord_ = space == std::string::npos;
        // Two spaces in a row give an empty argument: "log a  b" splits into "a", "" and "b".
        // After a trailing space, from equals the line's length, which substr allows and answers
        // with an empty string. A handler thus finds at least one entry in Args_.
        std::size_t from = LoneWord_ ? 0 : space + 1;
        for (;;)
        {
            const std::size_t next = line.find(' ', from);
            if (next == std::string::npos)
            {
                Args_.push_back(line.substr(from));
                break;
            }
            Args_.push_back(line.substr(from, next - from));
            from = next + 1;
        }
        (this->*command.Run)();
        // Stops at the first match, so a later entry of the same name is not run as well.
        return;
    }
    ConsolePrint("Invalid Command");
}

// The pieces are joined without the spaces that parted them: "log hello world" prints
// "helloworld".
std::string CConsoleCommands::JoinArgs() const
{
    std::string joined;
    for (const std::string& arg : Args_)
    {
        joined += arg;
    }
    return joined;
}

// For a lone word Args_ holds the command word itself, so a bare "loadlevel" would otherwise name
// a level "loadlevel". The empty string tells the handler that no name was typed.
std::string CConsoleCommands::NameArgument() const
{
    return LoneWord_ ? std::string() : JoinArgs();
}

void CConsoleCommands::CmdHelp()
{
    for (const SConsoleCommand& command : Commands_)
    {
        ConsolePrint(command.Name + " " + command.Help);
    }
}

void CConsoleCommands::CmdLog()
{
    // A bare "log" prints "log", since the command word is then its own argument.
    ConsolePrint(JoinArgs());
}
