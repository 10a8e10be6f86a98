// The editor's frame: the automatic save, the read-outs, picking and selecting with the
// mouse, the editing keys and the selection's outlines.

#include "editor/Editor.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "core/StringHelpers.h"
#include "game/GameHost.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/LevelWriter.h"
#include "game/Session.h"
#include "game/SpawnPoints.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/ObjectRayHit.h"
#include "graphics/TextManager.h"
#include "interface/TextBoxControl.h"
#include "interface/UIManager.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"
#include "physics/MotionComponent.h"
#include "physics/PhysicsEngine.h"
#include "physics/Sphere.h"
#include "platform/DebugOutput.h"
#include "platform/InputState.h"
#include "platform/Keys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr float kPi = 3.14159265358979f;
// Packed as alpha, red, green, blue from the top byte down, the order in which DebugDrawObject
// unpacks it.
constexpr std::uint32_t kSelectionColour = 0xff9400d3;
const NMath::ColorF kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const NMath::ColorF kRed(1.0f, 0.0f, 0.0f, 1.0f);

CLevel* CurrentLevel()
{
    return g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
}

// Left and top place the text; the right and bottom edges are fixed, whatever the window's size.
void QueueReadout(const std::string& text, int left, int top, int font, const NMath::ColorF& colour)
{
    NGraphics::TextRequest request;
    request.Layer = 0;
    request.Left = left;
    request.Top = top;
    request.Right = 1920;
    request.Bottom = 1200;
    request.Text = text;
    request.Font = font;
    request.Color = colour;
    NGraphics::QueueText(request);
}

std::string VectorText(const NMath::Vector3& v)
{
    return FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z);
}

// A held key acts every frame, but once per press while left Shift or Space is held.
bool Acts(const NPlatform::CInputState& input, int key)
{
    if (!input.IsKeyDown(key))
    {
        return false;
    }
    // With Space held, an arrow key moves the selection by one half step for each press; without
    // Space or left Shift the same key moves it again in every frame it is down.
    return input.IsKeyPressed(key) ||
           !(input.IsKeyDown(NKey::LeftShift) || input.IsKeyDown(NKey::Space));
}

// The keyboard belongs to the user interface while a dialog is modal or a text box is being
// typed into: typing a level name must not copy or delete the selection.
bool KeyboardTaken(const IGameHost& host)
{
    // Either the host or the UI manager can report a modal window, so both are asked. A dialog
    // opened without the modal flag leaves the editing keys working until one of its text boxes
    // has the focus.
    if (host.IsModalWindowShown() || (g_pUIManager && g_pUIManager->Modal))
    {
        return true;
    }
    return g_pUIManager && dynamic_cast<const NInterface::CTextBoxControl*>(
                               g_pUIManager->FocusedControl) != nullptr;
}

// Mode 0 draws the collision shape, mode 1 a sphere of the mesh's radius, and any other mode
// highlights the mesh itself. An object lacking the component its mode needs is silently not
// drawn.
void DebugDrawObject(NObject::CGameObject& object, std::uint32_t colour, int mode)
{
    if (!g_pGraphics)
    {
        return;
    }
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object);
    if (mode == 0)
    {
        if (const auto* collision = object.Get<NObject::CollisionComponent>())
        {
            if (const Physics_::IBoundingData* shape = collision->GetWorldShapes().GetShape())
            {
                shape->DebugDraw(*g_pGraphics, colour);
            }
        }
        return;
    }
    if (!transform || !mesh)
    {
        return;
    }
    if (mode == 1)
    {
        Physics_::Sphere(transform->GetPosition(), mesh->GetRadius())
            .DebugDraw(*g_pGraphics, colour);
        return;
    }
    // Each byte becomes a fraction of 255: for the selection colour, red 0x94 gives 148 / 255,
    // about 0.58, and alpha 0xff gives 1.
    const NMath::ColorF tint(float((colour >> 16) & 0xFF) / 255.0f,
                             float((colour >> 8) & 0xFF) / 255.0f, float(colour & 0xFF) / 255.0f,
                             float((colour >> 24) & 0xFF) / 255.0f);
    g_pGraphics->AddEditorHighlight(tint, mesh->GetMeshName(), "DebugDraw.txt", mesh->GetRadius(),
                                    NObject::TransformHelpers::GetWorldMatrix(*transform));
}
} // namespace

// Test hook for the editor's end-to-end tests, and only for them: with KOV_TEST_EDITOR_POINTER
// in the environment, every move of the mouse pointer is reported on stderr as
// "Editor test: pointer X Y", so that a test can aim at the dialogs' controls.
static void ReportPointerForTests()
{
    // The environment is read once, on the first call; setting the variable later has no effect.
    static const bool requested = std::getenv("KOV_TEST_EDITOR_POINTER") != nullptr;
    // Starts outside the screen, so that the first real position differs from it and is reported.
    static NMath::Vector2 last{-1.0f, -1.0f};
    if (!requested || !g_pUIManager || g_pUIManager->MousePosition == last)
    {
        return;
    }
    last = g_pUIManager->MousePosition;
    NPlatform::DebugOutput("Editor test: pointer " + std::to_string(int(last.x)) + " " +
                           std::to_string(int(last.y)) + "\n");
}

void CEditor::Update()
{
    // Comes first, so that the save, the read-outs and the outlines below work on lists without
    // the ids of objects that are gone.
    DropDeadIds();
    ReportPointerForTests();
    AutoSaveTimer_ += g_FrameDelta;
    if (AutoSaveTimer_ >= kAutoSaveSeconds)
    {
        NLevel::SaveLevelDefinition(Markers_, "AutoSave");
        // Subtracted rather than set to zero, so the time past the minute counts toward the next
        // save: 60.02 seconds leave 0.02. After one very long frame of 130 seconds, 70 remain and
        // the next frame saves again.
        AutoSaveTimer_ -= kAutoSaveSeconds;
    }
    const int height = int(g_Settings.uWindowHeight);
    if (g_pGraphics)
    {
        QueueReadout("Camera: " + VectorText(g_pGraphics->GetCamera().GetPosition()), 5,
                     height - 50, 2, kBlack);
    }
    // Taken before the mouse and keys are handled, so this read-out shows the selection and
    // position as they were at the start of the frame. With several objects selected there is no
    // position read-out.
    const std::vector<NObject::CGameObject*> selected = SelectedObjects();
    if (selected.size() == 1)
    {
        if (const auto* transform = selected.front()->Get<NObject::TransformComponent>())
        {
            QueueReadout(selected.front()->GetName() + ": " + VectorText(transform->GetPosition()),
                         5, height - 80, 2, kBlack);
        }
    }
    const NPlatform::CInputState& input = Host().GetInputState();
    // The mouse goes before the keys, so an object picked in this frame already answers to a key
    // held in it. DrawSelectionInfo comes last and looks the ids up again, since the keys may have
    // deleted objects or loaded another level.
    HandleMouse(input);
    if (!Host().IsConsoleOpen() && !KeyboardTaken(Host()))
    {
        HandleKeys(input);
    }
    DrawSelectionInfo();
}

void CEditor::HandleMouse(const NPlatform::CInputState& input)
{
    // An open console does not stop the mouse; only a modal window or a popup under the pointer
    // does.
    if (Host().IsModalWindowShown() || (g_pUIManager && g_pUIManager->Modal))
    {
        return;
    }
    const NMath::Vector2 pointer = g_pUIManager ? g_pUIManager->MousePosition : NMath::Vector2();
    const bool overPopup = g_pUIManager && g_pUIManager->IsOverPopup(pointer);
    if (overPopup)
    {
        return;
    }
    // Button 0 is the left one and 2 the middle one.
    const bool left = input.IsMouseButtonClicked(0);
    const bool middle = input.IsMouseButtonClicked(2);
    if (!left && !middle)
    {
        return;
    }
    CLevel* level = CurrentLevel();
    // An object can only be picked when there is a level, so the code for a picked object uses
    // level without testing it again.
    NObject::CGameObject* picked = level ? PickObject(level->GetObjects()) : nullptr;
    const bool shift = input.IsKeyDown(NKey::LeftShift) || input.IsKeyDown(NKey::RightShift);
    if (picked)
    {
        if (picked->Get<NObject::CollisionComponent>() && g_pPhysics)
        {
            g_pPhysics->SetForceUpdate(picked, true);
        }
        // A plain left click starts a new selection, so the search below finds nothing and the
        // object is added. With Shift the others stay, and clicking a selected object takes it
        // out.
        if (!shift && !middle)
        {
            Selection_.clear();
        }
        // Has to be worked out before the picked object is added, while an empty list still means
        // that nothing else is selected. A checkpoint middle-clicked while other objects are
        // selected therefore gets the general object menu.
        const bool isCheckPoint = Selection_.empty() && level->FindCheckPoint(picked);
        if (middle && g_pUIManager)
        {
            g_pUIManager->OpenPopup(isCheckPoint ? "CheckPointMenu" : "ObjectPickedMenu", picked);
        }
        const auto found = std::find(Selection_.begin(), Selection_.end(), picked->GetId());
        if (found != Selection_.end())
        {
            Selection_.erase(found);
            ConsolePrint("Removed: " + picked->GetName());
        }
        else
        {
            Selection_.push_back(picked->GetId());
            ConsolePrint("Selected: " + picked->GetName());
        }
    }
    else if (!shift)
    {
        // A miss empties the selection; with Shift held it is kept, so that a slip does not lose a
        // selection of many objects.
        ConsolePrint("Nothing picked");
        Selection_.clear();
    }
    // Stands before the main menu is opened below, so that it cannot close the menu opened in the
    // same frame.
    if (input.IsMouseButtonDown(0) && g_pUIManager)
    {
        g_pUIManager->CloseAllPopups();
    }
    if (middle && !picked && g_pUIManager)
    {
        g_pUIManager->OpenPopup("EditorMainMenu", nullptr);
    }
}

void CEditor::HandleKeys(const NPlatform::CInputState& input)
{
    // Space wins over left Control when both are held. The step scales the moves and the turns
    // alike.
    float step = 1.0f;
    if (input.IsKeyDown(NKey::Space))
    {
        step = 0.5f;
    }
    else if (input.IsKeyDown(NKey::LeftControl))
    {
        step = 2.0f;
    }
    const NMath::Vector3 look =
        g_pGraphics ? g_pGraphics->GetCamera().Look : NMath::Vector3(0.0f, 0.0f, 1.0f);
    NMath::Vector3 forward;
    NMath::Vector3 right;
    // The view is snapped to the nearer horizontal axis, so the arrow keys move along the world's
    // axes yet follow the camera. Looking along (0.6, -0.5, 0.62), forward is +z and right is +x.
    // A tie goes to the x axis, and looking straight down, with x and z both zero, gives forward
    // -x and right +z.
    if (std::fabs(look.x) >= std::fabs(look.z))
    {
        forward = look.x > 0.0f ? NMath::Vector3(1, 0, 0) : NMath::Vector3(-1, 0, 0);
        right = look.x > 0.0f ? NMath::Vector3(0, 0, -1) : NMath::Vector3(0, 0, 1);
    }
    else
    {
        forward = look.z > 0.0f ? NMath::Vector3(0, 0, 1) : NMath::Vector3(0, 0, -1);
        right = look.z > 0.0f ? NMath::Vector3(1, 0, 0) : NMath::Vector3(-1, 0, 0);
    }
    NMath::Vector3 delta(0.0f, 0.0f, 0.0f);
    // Of two opposite keys held together the first one tested wins; they do not cancel out. The
    // three axes are independent, so Right and Up together move diagonally.
    if (Acts(input, NKey::Right))
    {
        delta = delta + right * step;
    }
    else if (Acts(input, NKey::Left))
    {
        delta = delta - right * step;
    }
    if (Acts(input, NKey::PageUp))
    {
        delta = delta + NMath::Vector3(0, 1, 0) * step;
    }
    else if (Acts(input, NKey::PageDown))
    {
        delta = delta - NMath::Vector3(0, 1, 0) * step;
    }
    if (Acts(input, NKey::Up))
    {
        delta = delta + forward * step;
    }
    else if (Acts(input, NKey::Down))
    {
        delta = delta - forward * step;
    }
    // Called in every frame that handles keys, with a zero delta when no movement key acts.
    MoveSelection(delta);

    // A sixteenth of a half turn, 11.25 degrees, at the normal step; 5.625 with Space and 22.5
    // with left Control.
    const float unit = kPi / 16.0f * step;
    float ax = 0.0f;
    float ay = 0.0f;
    float az = 0.0f;
    if (Acts(input, NKey::Keypad9))
    {
        ax = unit;
    }
    else if (Acts(input, NKey::Keypad7))
    {
        ax = -unit;
    }
    if (Acts(input, NKey::Keypad4))
    {
        ay = unit;
    }
    else if (Acts(input, NKey::Keypad6))
    {
        ay = -unit;
    }
    if (Acts(input, NKey::Keypad8))
    {
        az = unit;
    }
    else if (Acts(input, NKey::Keypad5))
    {
        az = -unit;
    }
    // Done before the turn below, so that a turning key acting in the same frame starts from the
    // reset rotation.
    if (input.IsKeyPressed(NKey::Keypad0))
    {
        ResetSelectionRotation();
    }
    // Left Alt chooses the world's axes; without it each object turns about its own.
    RotateSelection(ax, ay, az, Acts(input, NKey::LeftAlt));

    if (input.IsKeyPressed(NKey::Delete))
    {
        DeleteSelection();
    }
    if (input.IsKeyPressed(NKey::C))
    {
        CopySelection();
    }
    if (input.IsKeyPressed(NKey::F2))
    {
        PlayTest();
        // The level may just have been replaced, so the remaining keys must not act on the new one
        // in this frame.
        return;
    }
    if (input.IsKeyPressed(NKey::F3))
    {
        ToggleHelperObjects();
    }
    if (input.IsKeyPressed(NKey::Home))
    {
        AddCheckPointAtCamera();
    }
}

void CEditor::PlayTest()
{
    // Saved first, so that the level loaded next contains the edits made so far.
    NLevel::SaveLevelDefinition(Markers_, "Temp");
    if (!g_pLevelManager || !g_pLevelManager->LoadLevel("temp"))
    {
        return;
    }
    // Looked up only after the load, so that no pointer to a player object from before it is used.
    // When the load fails, the function has already returned and the player is not moved.
    SPlayerInfo* player = g_pSession ? g_pSession->LocalPlayer : nullptr;
    NObject::CGameObject* body = player ? player->PlayerObject : nullptr;
    if (body && g_pGraphics)
    {
        if (auto* transform = body->Get<NObject::TransformComponent>())
        {
            transform->SetPosition(g_pGraphics->GetCamera().GetPosition());
        }
        if (auto* motion = body->Get<NObject::MotionComponent>())
        {
            // Otherwise the player would start the test with whatever speed the body already had.
            motion->SetVelocity(NMath::Vector3(0.0f, 0.0f, 0.0f));
        }
    }
}

void CEditor::DrawSelectionInfo()
{
    // The left edge of the next column of spawn-point text. Only continuous spawn points take a
    // column, so three of them stand at 20, 260 and 500, whatever else is selected between them.
    int left = 20;
    for (NObject::CGameObject* object : SelectedObjects())
    {
        const std::int32_t id = object->GetId();
        // Light markers are shown as a sphere, everything else by highlighting its mesh.
        const int mode = IsLightMarker(id) ? 1 : 2;
        const auto copy = Markers_.SpawnPointCopies.find(id);
        // The settings are read from the copy kept with the markers, as the marker object itself
        // is only looked at for its name. A spawn marker without a stored copy gets its outline
        // and no text.
        if (IsSpawnMarker(id) &&
            NObject::CGameObject::GetBaseName(*object) == "continuousspawnpoint" &&
            copy != Markers_.SpawnPointCopies.end() && copy->second)
        {
            const NLevel::CContinuousSpawnPoint& spawn = *copy->second;
            QueueReadout("Name: " + object->GetName(), left, 80, 1, kRed);
            QueueReadout("Max Concurrent: " + std::to_string(spawn.MaxConcurrent), left, 100, 1,
                         kBlack);
            QueueReadout("Max Spawned: " + std::to_string(spawn.MaxSpawn), left, 120, 1, kBlack);
            QueueReadout("SpawnRate: " + FloatToText(spawn.SpawnRate), left, 140, 1, kBlack);
            // The object names follow the four fixed rows, 20 pixels apart: three names stand at
            // 160, 180 and 200.
            int top = 160;
            for (const std::string& name : spawn.SpawnObjectNames)
            {
                QueueReadout("Spawn Object: " + name, left, top, 1, kBlack);
                top += 20;
            }
            left += 240;
        }
        DebugDrawObject(*object, kSelectionColour, mode);
    }
}

NObject::CGameObject* CEditor::PickObject(const std::vector<NObject::CGameObject*>& objects,
                                          NMath::Vector3* outPoint) const
{
    // The screen sizes are divided by below, so a zero size means no pick.
    if (!g_pGraphics || !g_pUIManager || g_Settings.uScreenWidth == 0 ||
        g_Settings.uScreenHeight == 0)
    {
        return nullptr;
    }
    const NMath::Vector2 pointer = g_pUIManager->MousePosition;
    const NMath::Matrix& projection = g_pGraphics->GetProjection();
    // Turns the pointer into a direction in view space: pixels become -1 to 1 across the screen, y
    // is negated because it grows downward on the screen, and dividing by the projection's scale
    // undoes the field of view. On a 1280 by 720 screen, the pointer at (640, 360) gives (0, 0,
    // 1), straight ahead.
    const NMath::Vector3 viewDirection(
        (2.0f * pointer.x / float(g_Settings.uScreenWidth) - 1.0f) / projection.m[0][0],
        -(2.0f * pointer.y / float(g_Settings.uScreenHeight) - 1.0f) / projection.m[1][1], 1.0f);
    const NMath::Matrix inverseView = NMath::InverseOrIdentity(g_pGraphics->GetCamera().View);
    // The inverse view matrix takes view space to the world: its translation is the camera's
    // position, and the direction is only rotated by it, not shifted.
    return PickAlongRay(objects, inverseView.Translation(),
                        NMath::TransformNormal(viewDirection, inverseView), outPoint);
}

NObject::CGameObject* CEditor::PickAlongRay(const std::vector<NObject::CGameObject*>& objects,
                                            const NMath::Vector3& origin,
                                            const NMath::Vector3& direction,
                                            NMath::Vector3* outPoint)
{
    if (!g_pGraphics)
    {
        return nullptr;
    }
    NObject::CGameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    NMath::Vector3 bestPoint;
    for (NObject::CGameObject* object : objects)
    {
        // A dead object can still be in the list; it must not be picked, nor hide a live one
        // behind it.
        if (object->IsDead())
        {
            continue;
        }
        const std::optional<NMath::Vector3> worldHit =
            NGraphics::RayHitOnObject(*object, origin, direction);
        if (!worldHit)
        {
            continue;
        }
        // Measured between world points, so neither the length of direction nor an object's scale
        // changes which hit is nearest.
        const float distance = NMath::Length(*worldHit - origin);
        // At equal distances the object earlier in the list is kept.
        if (!best || distance < bestDistance)
        {
            bestDistance = distance;
            best = object;
            bestPoint = *worldHit;
        }
    }
    // Without a hit outPoint keeps its old value, so a caller has to check the returned object
    // before using the point.
    if (best && outPoint)
    {
        *outPoint = bestPoint;
    }
    return best;
}
