/*
 * Keeps the table of level files, holds one loaded level with its game mode, and steps through the
 * level order. Update drives the change of level: a finished mode moves LevelIndex on and sets
 * ChangeRequested, the next Update while playing turns that into a transition and LoadRequested,
 * and LoadLevel runs once the transition is over. An index outside the order stands for the
 * credits level. The calls from gameplay about goals, checkpoints and restarts test for a current
 * level first, so they do nothing between levels.
 */
#include "game/LevelManager.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "game/GameLogic.h"
#include "game/Level.h"
#include "game/LevelHost.h"
#include "game/LevelLoader.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "platform/Paths.h"
#include "platform/RandomHelpers.h"

#include <cmath>
#include <cstdio>

namespace
{
class CNullLevelHost final : public ILevelHost
{
public:
    int GetGameState() const override { return 0; }
    void StartLevelTransition(std::uint32_t /*color*/, bool /*showLoading*/) override {}
    bool IsLevelTransitionRunning() const override { return false; }
    void DropAllSplats() override {}
    void DisableEditor() override {}
    void RestartFrameTimer() override {}
    void ClearMouseMovement() override {}
};

constexpr int kPlaying = 3;
} // namespace

ILevelHost& NullLevelHost()
{
    static CNullLevelHost host;
    return host;
}

CLevelManager::CLevelManager() = default;

CLevelManager::~CLevelManager()
{
    // The level goes while the game mode still exists; resetting both here fixes that order,
    // whatever the order of the members.
    CurrentLevel_.reset();
    GameMode_.reset();
}

ILevelHost& CLevelManager::Host() const
{
    return Host_ ? *Host_ : NullLevelHost();
}

bool CLevelManager::LoadLevelList(const std::string& folder)
{
    std::vector<std::string> files;
    if (!NPlatform::ListDirectory(folder, "*.xml", files, true))
    {
        return false;
    }
    for (const std::string& file : files)
    {
        // The folder and the file name are joined as they are, so the folder must be passed with
        // its trailing separator.
        const std::string path = folder + file;
        std::string name;
        if (!NLevel::ReadLevelName(path, name))
        {
            continue;
        }
        ToLowerInPlace(name);
        // Names are compared in lower case, so files named "Arena" and "ARENA" collide. The later
        // one listed replaces the path, because RegisterLevel assigns to the existing key.
        const auto known = Levels_.find(name);
        if (known != Levels_.end())
        {
            LogError("Levels " + known->second + " and " + path + " are both named \"" + name +
                     "\"; " + path + " is the one loaded");
        }
        RegisterLevel(path, name);
    }
    return true;
}

void CLevelManager::RegisterLevel(const std::string& path, const std::string& name)
{
    const std::string key = ToLowerCopy(name);
    Levels_[key] = path;
    LevelNames_.push_back(key);
}

std::string CLevelManager::GetLevelPath(const std::string& name) const
{
    const auto found = Levels_.find(ToLowerCopy(name));
    return found == Levels_.end() ? std::string() : found->second;
}

std::string CLevelManager::GetCurrentLevelName() const
{
    return CurrentLevel_ ? CurrentLevel_->GetName() : std::string();
}

bool CLevelManager::GetDeathSphere(Physics_::Sphere& sphere) const
{
    if (!CurrentLevel_)
    {
        return false;
    }
    sphere = CurrentLevel_->GetDeathSphere();
    return true;
}

void CLevelManager::StartPlayerWithoutFade()
{
    if (CurrentLevel_ && !CurrentLevel_->IsRestartPending())
    {
        CurrentLevel_->Start(false);
    }
}

// The name is looked up before anything is released, so an unknown one returns false with the
// present level still standing, though the editor has been switched off by then. After that point
// the old level is gone and the result is true.
bool CLevelManager::LoadLevel(const std::string& name)
{
    ILevelHost& host = Host();
    if (g_Settings.bEditorMode)
    {
        host.DisableEditor();
    }
    const std::string key = ToLowerCopy(name);
    const auto found = Levels_.find(key);
    if (found == Levels_.end())
    {
        LogError("Level \"" + name + "\" does not exist");
        return false;
    }
    const std::string path = found->second;
    if (g_pGraphics)
    {
        g_pGraphics->ReleaseUnkeptTextures();
        g_pGraphics->ReleaseRenderTargets();
    }
    // The old level is destroyed before the new one is built, so the two do not exist side by
    // side.
    CurrentLevel_.reset();
    CurrentPath_.clear();
    if (g_pGameLogic)
    {
        g_pGameLogic->DiscardPendingPaintRays();
    }
    CurrentLevel_ = std::make_unique<CLevel>(key, Host_);
    CurrentPath_ = path;
    NGame::SGameModeParameters parameters;
    CLevelLoader loader;
    // The result is not tested: a file that cannot be read leaves an empty level, which still gets
    // its skybox and a game mode.
    loader.ReadLevel(path, CurrentLevel_.get(), parameters);
    CurrentLevel_->EnsureSkybox();
    if (g_pObjectFactory)
    {
        g_pObjectFactory->DestroyDynamicObjects();
    }
    GameMode_.reset();
    // The mode is chosen after the read, which supplies both the number and the goal. A number
    // other than elimination's gives head to goal.
    if (parameters.ModeNumber == NGame::kModeElimination)
    {
        GameMode_ = std::make_unique<NGame::CEliminationGame>();
    }
    else
    {
        GameMode_ = std::make_unique<NGame::CHeadToGoalGame>();
    }
    GameMode_->Init(parameters, CurrentLevel_->GetGoal());
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    if (player)
    {
        player->UnlockedPaints = 0;
        g_pSession->SetLocalPlayerColor(0xFFFFFFFFu);
        if (host.GetGameState() == kPlaying && !CurrentLevel_->IsRestartPending())
        {
            CurrentLevel_->Start(false);
        }
    }
    host.RestartFrameTimer();
    if (g_pGraphics)
    {
        g_pGraphics->RestoreRenderLists();
    }
    host.ClearMouseMovement();
    return true;
}

void CLevelManager::StartLevelOrder()
{
    if (LevelOrder.empty())
    {
        LogError("No Levels set to load. Do you wanna play or not?");
        return;
    }
    // An index inside the order goes back to the first level, but one at or past its end is kept.
    // With three levels, 2 becomes 0, while 3, as SkipToEnd sets it, stays and leads to the
    // credits.
    if (LevelIndex < std::int32_t(LevelOrder.size()))
    {
        LevelIndex = 0;
    }
    LoadRequested = true;
    // Without a mode, Update cannot find the old level finished and move the index on before the
    // requested load.
    GameMode_.reset();
}

void CLevelManager::SkipToEnd()
{
    LevelIndex = std::int32_t(LevelOrder.size());
}

void CLevelManager::Update()
{
    ILevelHost& host = Host();
    if (CurrentLevel_)
    {
        CurrentLevel_->Update();
    }
    const bool playing = host.GetGameState() == kPlaying;
    if (ChangeRequested && playing)
    {
        host.StartLevelTransition(RandomSaturatedColor(), true);
        ChangeRequested = false;
        LoadRequested = true;
    }
    // The request stays set while the transition runs or the game is not in the playing state, and
    // is tried again on each Update.
    if (LoadRequested && !host.IsLevelTransitionRunning() && playing)
    {
        const bool pastOrder = LevelIndex < 0 || LevelIndex >= std::int32_t(LevelOrder.size());
        if ((LevelIndex == 0 || pastOrder) && g_pGraphics && g_pSession && g_pSession->LocalPlayer)
        {
            g_pGraphics->GetCamera().AttachToPlayer(g_pSession->LocalPlayer->PlayerObject,
                                                    g_pSession->LocalPlayer->GunObject);
        }
        const std::string name =
            pastOrder ? g_Settings.sCreditsLevel : LevelOrder[std::size_t(LevelIndex)];
        LoadLevel(name);
        // Cleared whether or not the load succeeded, so a name that does not exist is logged once
        // and not again every frame.
        LoadRequested = false;
        host.DropAllSplats();
    }
    if (GameMode_ && playing)
    {
        if (CurrentLevel_)
        {
            // TakeDestroyedTargets is called once and its count kept in i: three destroyed targets
            // give three calls. This comes before the mode's Update, so they count in the same
            // frame.
            for (int i = CurrentLevel_->TakeDestroyedTargets(); i > 0; --i)
            {
                GameMode_->OnTargetDestroyed();
            }
        }
        // The mode's Update stands first so that it runs even while a change is under way. The two
        // flags then keep a mode that goes on reporting its end from moving LevelIndex more than
        // once.
        if (GameMode_->Update() && !LoadRequested && !ChangeRequested)
        {
            ++LevelIndex;
            ChangeRequested = true;
        }
        ShowTimeLeft();
    }
}

void CLevelManager::ShowTimeLeft() const
{
    if (!GameMode_ || GameMode_->GetTimeLimit() <= 0.0f || g_Settings.bEditorMode)
    {
        return;
    }
    // Rounded up, so 0:00 shows only when no time is left: 0.2 seconds reads 0:01, and 90.2
    // becomes 91 and reads 1:31.
    const int seconds = int(std::ceil(GameMode_->GetTimeLeft()));
    char text[32];
    std::snprintf(text, sizeof(text), "Time left %d:%02d", seconds / 60, seconds % 60);
    NGraphics::TextRequest request;
    request.Layer = 0;
    request.Left = int(g_Settings.uScreenWidth) / 2 - 80;
    request.Top = 12;
    request.Right = 1920;
    request.Bottom = 1200;
    request.Font = 2;
    request.Text = text;
    request.Color = NMath::ColorF(1.0f, 1.0f, 1.0f, 1.0f);
    NGraphics::QueueText(request);
}

bool CLevelManager::OnGoalReached(const NObject::CGameObject* goal)
{
    if (g_Settings.bEditorMode || !goal || !CurrentLevel_ || !GameMode_)
    {
        return false;
    }
    // Until the mode agrees that it is finished the goal stays in the level and can be reached
    // again.
    if (!GameMode_->CheckFinished())
    {
        return false;
    }
    CurrentLevel_->RemoveObject(goal->GetId());
    return true;
}

bool CLevelManager::OnCheckPointReached(const NObject::CGameObject* checkPoint)
{
    return CurrentLevel_ && CurrentLevel_->ReachCheckPoint(checkPoint);
}

bool CLevelManager::RestartPlayer()
{
    // A repeated request during a pending restart returns false, so the fade is not asked for
    // twice.
    if (!CurrentLevel_ || CurrentLevel_->IsRestartPending())
    {
        return false;
    }
    CurrentLevel_->Start(true);
    return true;
}

void CLevelManager::RemoveFromLevel(std::int32_t objectId)
{
    if (CurrentLevel_)
    {
        CurrentLevel_->RemoveObject(objectId);
    }
}
