/*
 * Holds the start-up order as a table and runs it against an IStartupTarget, which does the actual
 * work of each step. RunStartup asks the target for one step at a time and uses the table's row to
 * decide whether a failure matters and which text to show. The order lives in the table alone, so
 * moving a row changes what has been set up when a later step runs.
 */
#include "framework/StartupSequence.h"

#include "platform/DebugOutput.h"

const std::vector<SStartupStepInfo>& StartupSteps()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SStartupStepInfo> steps = {
        {EStartupStep::LoadSettings, "LoadSettings", nullptr, true},
        {EStartupStep::PublishGlobals, "PublishGlobals", nullptr, true},
        {EStartupStep::ErrorLog, "ErrorLog", "Cannot Create the Debugging system", true},
        {EStartupStep::Console, "Console", "Failed initializing console", true},
        {EStartupStep::DeferredReports, "DeferredReports", nullptr, true},
        {EStartupStep::Window, "Window", nullptr, true},
        {EStartupStep::Graphics, "Graphics", "Cannot Initialize Direct3D", true},
        {EStartupStep::Input, "Input", "Cannot Initialize DirectInput", true},
        {EStartupStep::Physics, "Physics", "Failed to initialize physics engine", true},
        {EStartupStep::Sound, "Sound", "Cannot Initialize FMOD sound system", true},
        {EStartupStep::Network, "Network", "Cannot Initialize the network system", true},
        {EStartupStep::AIEngine, "AIEngine", "Failed to initialize AI engine.", true},
        {EStartupStep::ObjectFactory, "ObjectFactory", "Cannot Initialize the Object Factory",
         true},
        {EStartupStep::MainMenuState, "MainMenuState", nullptr, true},
        {EStartupStep::PreloadTextures, "PreloadTextures", nullptr, true},
        {EStartupStep::UI, "UI", nullptr, false},
        {EStartupStep::ShowMousePointer, "ShowMousePointer", nullptr, true},
        {EStartupStep::ConsoleBackground, "ConsoleBackground", nullptr, false},
        {EStartupStep::Camera, "Camera", nullptr, true},
        {EStartupStep::GameLogic, "GameLogic", "Cannot Initialize the Game Logic", true},
        {EStartupStep::LevelList, "LevelList", "Cannot Initialize the Level", true},
        {EStartupStep::Particles, "Particles", nullptr, false},
        {EStartupStep::FrameTimer, "FrameTimer", nullptr, true},
        {EStartupStep::StartingState, "StartingState", nullptr, true},
        {EStartupStep::PurgeDeadObjects, "PurgeDeadObjects", nullptr, true},
        {EStartupStep::Running, "Running", nullptr, true},
    };
    return steps;
}

bool RunStartup(IStartupTarget& target)
{
    for (const SStartupStepInfo& info : StartupSteps())
    {
        // The step is called before required is looked at, so optional steps such as UI and
        // Particles still run; only their result is ignored.
        if (target.RunStartupStep(info.step) || !info.required)
        {
            continue;
        }
        // A required step with a null text, such as Window, still ends start-up, but without a box
        // from here.
        if (info.failureText)
        {
            // The box needs the window; before it exists (log, console) stderr is the only
            // place the text can be read.
            NPlatform::DebugOutput(std::string("\n") + info.failureText + "\n");
            target.ShowFatalError(info.failureText);
        }
        // Later steps are not tried, and steps that already succeeded are not undone here.
        return false;
    }
    return true;
}
