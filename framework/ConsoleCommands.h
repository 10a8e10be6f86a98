#pragma once
// The console's command table: an ordered list of commands, each a name, a help text and a
// handler, and the arguments of the command being run. A line's first word (lower-cased)
// picks the first command of that name; the rest of the line, split at every single space,
// is the argument list (arguments keep their case, two spaces give an empty argument, and a
// line without a space is its own one argument). The handlers are thin: each calls one
// operation of another subsystem or flips one switch of the settings.
//
// Refusals print a console line: a frame rate or field of view that is not a number (or not
// in range), a gravity or time scale that is not finite, a level name holding a path.

#include <cstddef>
#include <string>
#include <vector>

class CConsoleCommands
{
public:
    using Handler = void (CConsoleCommands::*)();

    struct SConsoleCommand
    {
        Handler Run = nullptr;
        std::string Name;
        std::string Help;
    };

    // Registers the table, in the order help lists it.
    CConsoleCommands();

    // Appends a command; names are not checked for duplicates (the first one wins).
    void Register(const std::string& name, const std::string& help, Handler handler);
    // Runs the line's command, or prints "Invalid Command".
    void Execute(const std::string& line);
    // Every argument, in order, with no separator.
    std::string JoinArgs() const;

    const std::vector<SConsoleCommand>& GetCommands() const { return Commands_; }
    const std::vector<std::string>& GetArgs() const { return Args_; }

private:
    // The name argument of loadlevel, createobject, save and createspawnpoint: the joined
    // arguments, except that the command word typed alone means no name at all.
    std::string NameArgument() const;
    const std::string& FirstArg() const { return Args_.front(); }

    void CmdHelp();
    void CmdLog();
    void CmdObjectCount();
    void CmdPlayBgm();
    void CmdStopBgm();
    void CmdChat();
    void CmdScaleGravity();
    void CmdLoadLevel();
    void CmdCreateObject();
    void CmdListLevelNames();
    void CmdSetNetMode();
    void CmdListNetHosts();
    void CmdConnectHostIndex();
    void CmdToggleCam();
    void CmdConnectHostIp();
    void CmdToggleDebugDraw();
    void CmdToggleGraphicsProfiler();
    void CmdTogglePostProcess();
    void CmdPhysicsDebug();
    void CmdToggleFrameStep();
    void CmdScaleTime();
    void CmdLookAt();
    void CmdEditor();
    void CmdAiDebug();
    void CmdPlayAiDebug();
    void CmdSave();
    void CmdCreateSpawnPoint();
    void CmdNewLevel();
    void CmdSetFps();
    void CmdToggleStickCam();
    void CmdVideoRam();
    void CmdSetFov();

    std::vector<SConsoleCommand> Commands_;
    std::vector<std::string> Args_;
    // The running line had no space: its one argument is the command word itself.
    bool LoneWord_ = false;
};
