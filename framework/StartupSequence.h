#pragma once
// The start-up steps in their fixed order with the text each failure shows. The application
// runs them on its managers; tests run them on fakes to check the order and the texts.

#include <string>
#include <vector>

enum class EStartupStep
{
    LoadSettings,    // reads "Game Data/KOV.ini"; cannot fail
    PublishGlobals,  // the g_p* manager pointers
    ErrorLog,        // "Errors.txt"
    Console,         // output list and greeting
    DeferredReports, // settings-file problems and a missing log file, now that both can be reported
    Window,          // reports its own failures
    Graphics,        //
    Input,           //
    Physics,         //
    Sound,           //
    Network,         // succeeds at once while there is no network object
    AIEngine,        //
    ObjectFactory,   //
    MainMenuState,   // State := 1, without the actions of a state switch
    PreloadTextures, //
    UI,              // result not tested
    ShowMousePointer,  //
    ConsoleBackground, // result not tested
    Camera,            //
    GameLogic,         //
    LevelList,         // the level manager gets the level order, then lists the levels
    Particles,         // result not tested
    FrameTimer,        // the first frame runs once the frame time has passed from here
    StartingState,     //
    PurgeDeadObjects,  // objects made and killed during start-up go before the first frame
    Running,           //
};

struct SStartupStepInfo
{
    EStartupStep step;
    const char* name;
    // Shown in the error box when the step fails; null when the step's result is not tested
    // or the step reports its own failure.
    const char* failureText;
    // A failure ends start-up (false for the steps whose result is ignored).
    bool required;
};

// Every step in its order.
const std::vector<SStartupStepInfo>& StartupSteps();

class IStartupTarget
{
public:
    virtual ~IStartupTarget() = default;
    virtual bool RunStartupStep(EStartupStep step) = 0;
    virtual void ShowFatalError(const std::string& text) = 0;
};

// Runs the steps in order; the first required step that fails ends start-up with false,
// after its text (if any) has been shown and written to stderr.
bool RunStartup(IStartupTarget& target);
