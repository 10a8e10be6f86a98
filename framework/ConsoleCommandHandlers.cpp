// The console's handlers for the game, the settings switches and the debug views. Each is
// thin: one operation of another subsystem or one switch of the settings, with a console
// line when a value is refused.

#include "ai/AIEngine.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/IApplication.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "editor/Editor.h"
#include "framework/ConsoleCommands.h"
#include "framework/SettingsFile.h"
#include "game/LevelManager.h"
#include "game/LevelWriter.h"
#include "graphics/Graphics.h"
#include "graphics/TextManager.h"
#include "object/ObjectFactory.h"
#include "physics/CollisionWorld.h"
#include "physics/PhysicsEngine.h"
#include "platform/graphics/VideoMemory.h"
#include "sound/SoundEngine.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstdlib>

namespace
{
// The same state number that CApplication::EnterPlayingState sets.
constexpr int kPlayingState = 3;

// Guards the editor and AI debug commands, which do nothing outside this state. Without an
// application it answers false.
bool IsPlaying()
{
    return g_pApplication && g_pApplication->GetState() == kPlayingState;
}

// The whole text as a float, as the settings file reads its values.
bool ReadFloat(const std::string& text, float& value)
{
    // lexical_cast accepts the text only as a whole: "60" is read, while "60fps", "6 0" and an
    // empty text are refused and leave value as it was. It does accept "inf" and "nan", so callers
    // still check the range.
    try
    {
        value = boost::lexical_cast<float>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        return false;
    }
}

// A level is saved into the level folder under its name: a name that could point anywhere
// else is refused.
bool IsSafeLevelName(const std::string& name)
{
    // These are plain substring tests, so a name such as "a..b" is refused too.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}
} // namespace

void CConsoleCommands::CmdObjectCount()
{
    if (g_pObjectFactory)
    {
        ConsolePrint(std::to_string(g_pObjectFactory->GetObjectCount()));
    }
}

void CConsoleCommands::CmdPlayBgm()
{
    if (!g_pSound)
    {
        return;
    }
    // The song plays next, cross-faded in at once; it stays in the playlist afterwards.
    g_pSound->Playlist.push_front(FirstArg());
    g_pSound->AdvanceSong = true;
}

void CConsoleCommands::CmdStopBgm()
{
    if (g_pSound)
    {
        g_pSound->StopMusic();
    }
}

void CConsoleCommands::CmdScaleGravity()
{
    // atof gives 0 for text that does not start with a number, so such text sets the gravity to 0.
    // It also reads "inf" and "nan", which the finite check below stops before they reach the
    // physics.
    const float gravity = float(std::atof(FirstArg().c_str()));
    if (!std::isfinite(gravity))
    {
        ConsolePrint("scalegravity: the gravity must be a finite number");
        return;
    }
    if (g_pPhysics)
    {
        g_pPhysics->SetGravity(gravity);
    }
}

void CConsoleCommands::CmdLoadLevel()
{
    if (g_pLevelManager)
    {
        // NameArgument joins the words without spaces and the result is lowered: "loadlevel Big
        // Cave" asks for "bigcave".
        g_pLevelManager->LoadLevel(ToLowerCopy(NameArgument()));
    }
}

void CConsoleCommands::CmdCreateObject()
{
    if (g_Settings.bEditorMode && g_pEditor)
    {
        g_pEditor->CreateObjectAtCamera(ToLowerCopy(NameArgument()));
    }
}

void CConsoleCommands::CmdListLevelNames()
{
    if (!g_pLevelManager)
    {
        return;
    }
    for (const std::string& name : g_pLevelManager->GetLevelNames())
    {
        ConsolePrint(name);
    }
}

void CConsoleCommands::CmdToggleCam()
{
    if (g_pEditor)
    {
        g_pEditor->ToggleCursorMode();
    }
}

void CConsoleCommands::CmdToggleDebugDraw()
{
    g_Settings.bDebugdraw = !g_Settings.bDebugdraw;
    if (g_pTextManager)
    {
        // The layer is cleared on both switches, so text queued there earlier does not linger. The
        // console's own text is on layer 0 and is not touched.
        g_pTextManager->ClearLayer(2);
    }
}

void CConsoleCommands::CmdToggleGraphicsProfiler()
{
    g_Settings.bGraphicsProfiler = !g_Settings.bGraphicsProfiler;
}

void CConsoleCommands::CmdTogglePostProcess()
{
    g_Settings.bPostProcessing = !g_Settings.bPostProcessing;
}

void CConsoleCommands::CmdPhysicsDebug()
{
    // Both flags start false, so each run states the full choice instead of adding to the last
    // one: "-k" followed by a later "-b" leaves only the bounding shapes. Within one line the
    // order counts: "-none -b" draws bounding shapes, "-b -none" draws nothing.
    bool kdTree = false;
    bool bounding = false;
    for (const std::string& arg : Args_)
    {
        if (arg == "-k")
        {
            kdTree = true;
            g_Settings.bDebugdraw = true;
        }
        else if (arg == "-b")
        {
            bounding = true;
            g_Settings.bDebugdraw = true;
        }
        else if (arg == "-all")
        {
            kdTree = bounding = true;
            g_Settings.bDebugdraw = true;
        }
        else if (arg == "-none")
        {
            // Only the two physics views go off; the general debug-draw switch keeps its value.
            kdTree = bounding = false;
        }
    }
    if (CCollisionWorld* world = g_pPhysics ? g_pPhysics->GetWorld() : nullptr)
    {
        world->DrawBoundingShapes = bounding;
        world->DrawKdTree = kdTree;
    }
}

void CConsoleCommands::CmdToggleFrameStep()
{
    g_Settings.bFrameStep = !g_Settings.bFrameStep;
    if (g_pPhysics)
    {
        // Leaving frame step sets the scale to 1, not to a value given earlier with scaletime.
        g_pPhysics->SetTimeScale(g_Settings.bFrameStep ? 0.0f : 1.0f);
    }
}

void CConsoleCommands::CmdScaleTime()
{
    const float scale = float(std::atof(FirstArg().c_str()));
    // A scale of 0 is finite and passes, which gives the same time scale as frame step without
    // setting its flag.
    if (!std::isfinite(scale))
    {
        ConsolePrint("scaletime: the time scale must be a finite number");
        return;
    }
    if (g_pPhysics)
    {
        g_pPhysics->SetTimeScale(scale);
    }
}

void CConsoleCommands::CmdLookAt()
{
    if (g_pGraphics)
    {
        g_pGraphics->GetCamera().AttachToObject(FirstArg());
    }
}

void CConsoleCommands::CmdEditor()
{
    // Entering and leaving the editor both need the playing state. bEditorMode is only read here,
    // to choose the direction.
    if (!IsPlaying() || !g_pEditor)
    {
        return;
    }
    if (g_Settings.bEditorMode)
    {
        g_pEditor->Disable();
        g_Settings.bDebugdraw = false;
    }
    else
    {
        g_pEditor->Enable();
        g_Settings.bDebugdraw = true;
    }
    if (g_pTextManager)
    {
        g_pTextManager->ClearLayer(2);
    }
}

void CConsoleCommands::CmdAiDebug()
{
    if (!IsPlaying() || !g_pAIEngine)
    {
        return;
    }
    // Read before ToggleDebug changes it, because the camera rule below depends on the direction
    // of the switch.
    const bool wasOn = g_pAIEngine->IsDebugging();
    // Also clears the play-while-debugging flag when it turns off, and the selection.
    g_pAIEngine->ToggleDebug();
    // Turning debugging on toggles the cursor mode only if bPlayCamera is set; turning it off does
    // so only if it is not set. In the other two cases the cursor mode is left alone.
    const bool toggle = wasOn ? !g_Settings.bPlayCamera : g_Settings.bPlayCamera;
    if (toggle && g_pEditor)
    {
        g_pEditor->ToggleCursorMode();
    }
    g_pAIEngine->SetSelectedObject(nullptr);
}

void CConsoleCommands::CmdPlayAiDebug()
{
    if (!IsPlaying() || !g_pAIEngine)
    {
        return;
    }
    g_pAIEngine->TogglePlayWhileDebugging();
    const bool playing = g_pAIEngine->IsPlayingWhileDebugging();
    // The cursor mode is toggled only when the two flags differ; an unconditional toggle would
    // part them when they already agree.
    if (playing != g_Settings.bPlayCamera && g_pEditor)
    {
        g_pEditor->ToggleCursorMode();
    }
}

void CConsoleCommands::CmdSave()
{
    if (!g_Settings.bEditorMode || !g_pEditor)
    {
        return;
    }
    // Unlike loadlevel, the name keeps the case in which it was typed.
    const std::string name = NameArgument();
    if (!IsSafeLevelName(name))
    {
        ConsolePrint("save: a level name cannot hold \"/\", \"\\\", \":\" or \"..\"");
        return;
    }
    NLevel::SaveLevelDefinition(g_pEditor->GetMarkers(), name);
}

void CConsoleCommands::CmdCreateSpawnPoint()
{
    if (g_Settings.bEditorMode && g_pEditor)
    {
        // The words are joined here too: "createspawnpoint Red Base" passes "RedBase".
        g_pEditor->AddSpawnPoint(NameArgument());
    }
}

void CConsoleCommands::CmdNewLevel()
{
    if (g_Settings.bEditorMode && g_pEditor)
    {
        g_pEditor->NewLevel();
    }
}

void CConsoleCommands::CmdSetFps()
{
    // JoinArgs, not NameArgument: a bare "setfps" yields the command word itself, which is then
    // refused as not a number. "setfps 6 0" is read as 60.
    const std::string text = JoinArgs();
    float rate = 0.0f;
    if (!ReadFloat(text, rate))
    {
        ConsolePrint("setfps: \"" + text + "\" is not a number");
        return;
    }
    if (!IsUsableFrameRate(rate))
    {
        ConsolePrint("setfps: the frame rate must be a finite number above 0");
        return;
    }
    // The setting holds the time per frame, not the rate: 50 becomes 0.02. The check above must
    // come first, as it keeps a zero rate out of the division.
    g_Settings.fFrameTime = 1.0f / rate;
}

void CConsoleCommands::CmdToggleStickCam()
{
    g_Settings.bStickCam = !g_Settings.bStickCam;
    ConsolePrint(std::string("StickCam is now ") + (g_Settings.bStickCam ? "1" : "0"));
}

void CConsoleCommands::CmdVideoRam()
{
    // The driver's answer now, when one of its queries answers; otherwise the renderer's
    // figure from start-up.
    const NPlatform::VideoMemoryAnswer answer = NPlatform::QueryVideoMemory();
    if (answer.found)
    {
        ConsolePrint(std::to_string(answer.bytes));
        ConsolePrint("videoram: bytes of video memory reported by " + answer.method);
        return;
    }
    // Without a renderer the figure is 0 and the source in brackets is left out.
    const std::uint64_t bytes = g_pGraphics ? g_pGraphics->VideoMemoryBytes : 0;
    ConsolePrint(std::to_string(bytes));
    ConsolePrint("videoram: no driver query answers; the renderer's start-up figure" +
                 std::string(g_pGraphics && !g_pGraphics->VideoMemoryMethod.empty()
                                 ? " (from " + g_pGraphics->VideoMemoryMethod + ")"
                                 : ""));
}

void CConsoleCommands::CmdSetFov()
{
    const std::string text = JoinArgs();
    float fov = 0.0f;
    if (!ReadFloat(text, fov))
    {
        ConsolePrint("setfov: \"" + text + "\" is not a number");
        return;
    }
    // The value is in radians: 1.2 is accepted, while 90, meant as degrees, is refused and the old
    // setting stays.
    if (!IsUsableFieldOfView(fov))
    {
        ConsolePrint("setfov: the field of view must be above 0 and below pi (radians)");
        return;
    }
    g_Settings.fFOV = fov;
    // Without a renderer only the setting changes.
    if (g_pGraphics)
    {
        // As the camera builds it every time: the same perspective and depth range.
        g_pGraphics->GetCamera().SetProjection(g_pGraphics->Projection());
    }
}
