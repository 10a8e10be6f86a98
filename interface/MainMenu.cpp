// The 3D main menu: the main-menu level seen from a fixed camera, four of whose objects are
// the menu's entries. The pointer paints whatever it passes over; an entry lights up under
// it with a click; clicking the start or credits entry bursts it into bubbles and sends a
// big paint ball into the camera, whose arrival starts the head-up display's transition into
// play (or into the credits). The full-screen and quit entries act at once.

#include "interface/UIManager.h"

#include "core/Color.h"
#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/MathHelpers.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ParticleEmitter.h"
#include "game/ParticleManager.h"
#include "game/Session.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "interface/Hud.h"
#include "interface/MenuHost.h"
#include "interface/MenuTrace.h"
#include "object/GameObject.h"
#include "object/HealthComponent.h"
#include "object/ObjectFactory.h"
#include "object/PaintComponent.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "platform/InputState.h"
#include "platform/Mesh.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "sound/SoundEngine.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int kJoinedState = 2;
// The menu camera's place.
const NMath::Vector3 kMenuCameraPosition{86.5f, -29.48f, -167.73f};
constexpr float kMenuCameraYaw = 6.25628f;
constexpr float kMenuCameraPitch = 6.16f;
// The paint ball's speed towards the camera, and how near it counts as there.
constexpr float kProjectileSpeed = 200.0f;
constexpr float kProjectileArrival = 5.0f;
constexpr float kTwoPi = 6.2831853f;

// An entry under the pointer: its colour half way to white.
std::uint32_t LitColour(std::uint32_t colour)
{
    // Each channel goes half of its remaining way to 1, so 0.2 becomes 0.6 and 1 stays 1, while
    // alpha is kept. Channels of at most 1 therefore never pass 1 here.
    const NMath::ColorF c = NMath::UnpackColor(colour);
    return NMath::PackColor(0.5f + c.r * 0.5f, 0.5f + c.g * 0.5f, 0.5f + c.b * 0.5f, c.a);
}

// True just in the update where the button goes from held to not held, so one click runs an entry
// once however long the button was down. Without an input object nothing counts as released.
bool LeftButtonReleased(const NPlatform::CInputState* input)
{
    return input && (input->PreviousButtons[0] & NPlatform::kHeld) != 0 &&
           (input->MouseState.Buttons[0] & NPlatform::kHeld) == 0;
}

NMath::Vector3 PositionOf(const NObject::CGameObject& object)
{
    const NObject::TransformComponent* transform = object.Get<NObject::TransformComponent>();
    return transform ? transform->GetPosition() : NMath::Vector3();
}

NObject::CGameObject* CameraObject()
{
    return g_pGraphics ? g_pGraphics->GetCamera().Object : nullptr;
}

NMath::Vector3 CameraPosition()
{
    return g_pGraphics ? g_pGraphics->GetCamera().GetPosition() : NMath::Vector3();
}

void SetTextureAnimation(NObject::CGameObject& object, const char* name)
{
    if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object))
    {
        mesh->SetTextureAnimation(name);
    }
}

bool IsCurrentTextureAnimation(const NObject::CGameObject& object, const char* name)
{
    const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(object);
    const NObject::TextureAnimation* current = mesh ? mesh->GetCurrentTextureAnimation() : nullptr;
    return current && current->GetName() == name;
}

// Where each entry's centre shows on the screen, for the trace.
void TraceMenuEntries(const std::vector<NObject::CGameObject*>& entries)
{
    if (!g_pGraphics)
    {
        return;
    }
    const NMath::Matrix viewProjection =
        NMath::Multiply(g_pGraphics->GetCamera().View, g_pGraphics->GetProjection());
    for (NObject::CGameObject* entry : entries)
    {
        // Projected coordinates run from -1 to 1 with y upwards, while pixels count from the top
        // left, hence the flipped y. On a screen of 800 by 600, (0.5, 0.5) becomes x = 1.5 * 0.5 *
        // 800 = 600 and y = 0.5 * 0.5 * 600 = 150.
        const NMath::Vector3 ndc = NMath::TransformCoord(PositionOf(*entry), viewProjection);
        const int x = int((ndc.x + 1.0f) * 0.5f * float(g_Settings.uScreenWidth));
        const int y = int((1.0f - ndc.y) * 0.5f * float(g_Settings.uScreenHeight));
        NInterface::MenuTrace("entry " + NObject::CGameObject::GetBaseName(*entry) + " " +
                              std::to_string(x) + " " + std::to_string(y));
    }
}

// A thousand bubbles of the colour bursting up from the point.
void BurstBubbles(const NMath::Vector3& origin, const NMath::ColorF& colour)
{
    static constexpr const char* kBubble = "particle_bubble.png";
    if (!g_pParticles || !g_pGraphics)
    {
        return;
    }
    NPlatform::TexturePtr texture = g_pGraphics->GetTexture(kBubble);
    float width = 0.0f, height = 0.0f;
    if (!texture || !g_pGraphics->GetImageSize(kBubble, width, height))
    {
        LogError(std::string("The menu's bubbles have no picture \"") + kBubble + "\"");
        return;
    }
    SParticleEmitter bubbles;
    bubbles.Textures.push_back(std::move(texture));
    bubbles.Rect = {0, 0, int(width), int(height)};
    bubbles.Count = 1000;
    bubbles.Origin = origin;
    bubbles.Direction = {0.0f, 1.0f, 0.0f};
    bubbles.SpanAngle = 0.5235988f;
    bubbles.RadiusRange = {1.0f, 1.0f};
    bubbles.SpeedRange = {10.0f, 15.0f};
    bubbles.Acceleration = {0.0f, -1.0f, 0.0f};
    bubbles.LifeRange = {5.0f, 5.0f};
    bubbles.StartColor = colour;
    bubbles.EndColor = colour;
    bubbles.UpdateList = g_pParticles->GetUpdateFunctionList("gravity,ColorLerp");
    bubbles.SpawnRandom();
}
} // namespace

// Resets the menu's state, loads its level, places the camera and finds the entries by base name.
// MenuObjects and MenuColours are filled side by side: the same index means the same entry in
// both, so code that adds to or removes from one must do the same to the other. The old pointers
// are dropped before LoadLevel, so none to the previous level's objects are kept here while it is
// replaced.
void CUIManager::EnterMainMenu()
{
    if (g_pHud)
    {
        g_pHud->ClearSplats();
    }
    PendingMenuAction = MENU_ACTION_NONE;
    MenuProjectileId = 0;
    MenuObjects.clear();
    MenuColours.clear();
    MenuStartGame = MenuCredits = MenuQuit = MenuFullscreen = nullptr;
    if (g_pLevelManager)
    {
        g_pLevelManager->LoadLevel(g_Settings.sMainMenuLevel);
    }
    if (g_pGraphics)
    {
        NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        camera.SetPosition(kMenuCameraPosition);
        // WrapAngle changes its argument in place, so it works on copies of the constants.
        // UpdateView comes after the position and angles are set, because TraceMenuEntries and
        // PointerRay read the camera's View matrix.
        float yaw = kMenuCameraYaw, pitch = kMenuCameraPitch;
        WrapAngle(yaw);
        WrapAngle(pitch);
        camera.Yaw = yaw;
        camera.Pitch = pitch;
        camera.UpdateView();
    }
    const CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
    if (level)
    {
        for (NObject::CGameObject* object : level->GetObjects())
        {
            const std::string name = NObject::CGameObject::GetBaseName(*object);
            NObject::CGameObject** entry = name == "menustartgame"    ? &MenuStartGame
                                           : name == "menucredits"    ? &MenuCredits
                                           : name == "menufullscreen" ? &MenuFullscreen
                                           : name == "menuquitgame"   ? &MenuQuit
                                                                      : nullptr;
            if (entry)
            {
                *entry = object;
                MenuObjects.push_back(object);
                const NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
                MenuColours.push_back(mesh ? mesh->GetColor() : 0xFFFFFFFF);
            }
        }
    }
    // Random colours and the idle animation are given just when all four entries were found; with
    // one missing, the others keep the colours they were loaded with. The colour is read back from
    // the mesh so that MenuColours holds the unlit colour HoverMenuObject returns to.
    if (MenuStartGame && MenuCredits && MenuFullscreen && MenuQuit)
    {
        for (std::size_t i = 0; i < MenuObjects.size(); ++i)
        {
            if (NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*MenuObjects[i]))
            {
                mesh->SetColor(RandomSaturatedColor());
                mesh->SetTextureAnimation("Idle");
                MenuColours[i] = mesh->GetColor();
            }
        }
    }
    if (NInterface::IsMenuTraceOn())
    {
        TraceMenuEntries(MenuObjects);
    }
    // Loading took time that must not count as a frame.
    g_FrameDelta = 0.0f;
}

// Paints under the pointer, drops dead entries, lights the hovered one and then acts on a click.
// Once an action is pending, later updates go to WatchMenuProjectile instead, so no second click
// is taken until EnterMainMenu resets the action.
void CUIManager::UpdateMainMenu()
{
    if (PendingMenuAction != MENU_ACTION_NONE || g_Settings.bDeviceLost)
    {
        WatchMenuProjectile();
        return;
    }
    const CLevel* level = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr;
    if (level)
    {
        // Painting picks the nearest of all the level's objects, whereas the hover test further
        // down looks at the entries alone. Scenery in front of an entry is thus the one picked for
        // paint, yet does not keep the entry from being hovered or clicked.
        if (NObject::CGameObject* painted = PickObject(level->GetObjects()))
        {
            const NObject::CSpriteComponent* pointer =
                MousePointer ? NObject::CSpriteComponent::Of(*MousePointer) : nullptr;
            SplatMenuObject(painted, pointer ? pointer->GetColor() : 0xFFFFFFFF);
        }
    }
    // Runs backwards so that an erase shifts just the elements already visited: with entries 0 to
    // 3 and 2 dead, 3 moves to index 2 after it was checked, and the loop goes on with 1. The
    // colour at the same index goes too, to keep both lists in step.
    for (std::size_t i = MenuObjects.size(); i-- > 0;)
    {
        if (MenuObjects[i]->IsDead())
        {
            MenuObjects.erase(MenuObjects.begin() + std::ptrdiff_t(i));
            if (i < MenuColours.size())
            {
                MenuColours.erase(MenuColours.begin() + std::ptrdiff_t(i));
            }
        }
    }
    NObject::CGameObject* hovered = PickObject(MenuObjects);
    HoverMenuObject(hovered);
    if (!hovered || !LeftButtonReleased(Input_))
    {
        return;
    }
    if (hovered == MenuStartGame || hovered == MenuCredits)
    {
        PendingMenuAction = hovered == MenuStartGame ? MENU_ACTION_START : MENU_ACTION_CREDITS;
        // Refused (and logged) when there is a local player already; the action goes on.
        if (g_pSession)
        {
            g_pSession->AddPlayer(CSession::kLocalPlayerName, true, CSession::kLocalPlayerId,
                                  MenuHost_ ? MenuHost_->GetOwnAddress() : 0u, BuildColorPalette());
        }
        const NMath::ColorF colour = NMath::UnpackColor(RandomSaturatedColor());
        FireMenuProjectile(hovered, colour.r, colour.g, colour.b, colour.a);
        BurstBubbles(PositionOf(*hovered), colour);
        (hovered == MenuStartGame ? MenuStartGame : MenuCredits) = nullptr;
        // The id is read before the object is killed and removed, as RemoveObject needs it.
        // MenuObjects still holds the entry's pointer, but with an action pending UpdateMainMenu
        // returns before it reads that list, and EnterMainMenu empties it.
        const std::int32_t id = hovered->GetId();
        if (NObject::CHealthComponent* health = hovered->Get<NObject::CHealthComponent>())
        {
            health->SetHealth(0);
        }
        if (CLevel* current = g_pLevelManager ? g_pLevelManager->GetCurrentLevel() : nullptr)
        {
            current->RemoveObject(id);
        }
    }
    else if (hovered == MenuFullscreen)
    {
        if (MenuHost_)
        {
            MenuHost_->ToggleFullscreen();
        }
    }
    else if (hovered == MenuQuit)
    {
        PendingMenuAction = MENU_ACTION_QUIT;
        if (MenuHost_)
        {
            MenuHost_->Quit();
        }
    }
}

// Completes a pending start or credits action when the ball reaches the camera. It returns at once
// for no action, quit or done, and as it sets the action to done itself, the closing steps run
// once for each click.
void CUIManager::WatchMenuProjectile()
{
    if (PendingMenuAction != MENU_ACTION_START && PendingMenuAction != MENU_ACTION_CREDITS)
    {
        return;
    }
    // A ball that is gone (destroyed by the game logic) or was never made counts as arrived,
    // so the action always completes.
    NObject::CGameObject* projectile = MenuProjectileId != 0 && g_pObjectFactory
                                           ? g_pObjectFactory->GetObjectByID(MenuProjectileId)
                                           : nullptr;
    if (projectile && projectile->IsDead())
    {
        projectile = nullptr;
    }
    if (projectile)
    {
        const NMath::Vector3 p = PositionOf(*projectile);
        const NMath::Vector3 c = CameraPosition();
        const NMath::Vector3 towardsCamera = c - p;
        const float distance = NMath::Length(towardsCamera);
        // A ball within 5 units has arrived, and so has one that has passed the camera. The
        // entries are taken to lie at greater z than the camera, so the z of the way left is
        // negative until the ball goes by; this catches a ball that moves 20 units in one update
        // and jumps the near zone. Testing the distance first also keeps a distance of 0 out of
        // the division.
        const bool arrived = distance < kProjectileArrival || towardsCamera.z / distance >= 0.0f;
        if (!arrived)
        {
            return;
        }
        if (NObject::MotionComponent* motion = projectile->Get<NObject::MotionComponent>())
        {
            motion->SetVelocity({0.0f, 0.0f, 0.0f});
        }
        if (NObject::TransformComponent* transform = projectile->Get<NObject::TransformComponent>())
        {
            transform->SetPosition(c);
        }
        // A projectile was found, so the factory it was looked up in exists and needs no second
        // check.
        g_pObjectFactory->DestroyObject(projectile);
    }
    MenuProjectileId = 0;
    // Kept in a local because the member is overwritten next, and the credits branch below still
    // has to know which entry was clicked.
    const std::int32_t action = PendingMenuAction;
    PendingMenuAction = MENU_ACTION_DONE;
    if (g_pHud)
    {
        g_pHud->SetHidden(MenuProjectileColour, true);
    }
    if (g_pApplication)
    {
        g_pApplication->SetGameState(kJoinedState);
    }
    if (action == MENU_ACTION_CREDITS && g_pLevelManager)
    {
        g_pLevelManager->SkipToEnd();
    }
}

// The colour is stored before the ball is made, because WatchMenuProjectile hands it to the
// head-up display even when there is no ball. The id then stays 0, which counts as arrived.
// Remembering the id and not the pointer lets a ball destroyed in flight be looked up and not
// found.
void CUIManager::FireMenuProjectile(NObject::CGameObject* target, float r, float g, float b,
                                    float a)
{
    MenuProjectileColour = NMath::PackColor(r, g, b, a);
    MenuProjectileId = 0;
    NObject::CGameObject* projectile =
        g_pObjectFactory && target ? g_pObjectFactory->CreateObject("LargeProjectile") : nullptr;
    if (!projectile)
    {
        return;
    }
    if (NObject::CGraphicsComponent* graphics = projectile->Get<NObject::CGraphicsComponent>())
    {
        graphics->SetColor(MenuProjectileColour);
    }
    const NMath::Vector3 from = PositionOf(*target);
    if (NObject::TransformComponent* transform = projectile->Get<NObject::TransformComponent>())
    {
        transform->SetPosition(from);
    }
    const NObject::CGameObject* camera = CameraObject();
    const NMath::Vector3 to = camera ? PositionOf(*camera) : CameraPosition();
    if (NObject::MotionComponent* motion = projectile->Get<NObject::MotionComponent>())
    {
        // Normalising first makes the speed the same at any distance: a way of (0, 0, -50) gives a
        // velocity of (0, 0, -200).
        motion->SetVelocity(NMath::Normalize(to - from) * kProjectileSpeed);
    }
    MenuProjectileId = projectile->GetId();
}

// Turns the pointer's pixel into a ray in the world that starts at the camera. It returns false
// and leaves both outputs untouched without graphics or when the screen has a zero side, which
// would otherwise be divided by.
bool CUIManager::PointerRay(NMath::Vector3& origin, NMath::Vector3& direction) const
{
    if (!g_pGraphics || g_Settings.uScreenWidth == 0 || g_Settings.uScreenHeight == 0)
    {
        return false;
    }
    const NMath::Matrix& projection = g_pGraphics->GetProjection();
    // The pixel is brought to the range -1 to 1 and divided by the projection's scale, giving a
    // direction at depth 1 in front of the camera. At 800 pixels wide, x = 600 gives 2 * 600 / 800
    // - 1 = 0.5; y is negated because pixels count downwards.
    const NMath::Vector3 view(
        (2.0f * MousePosition.x / float(g_Settings.uScreenWidth) - 1.0f) / projection.m[0][0],
        -(2.0f * MousePosition.y / float(g_Settings.uScreenHeight) - 1.0f) / projection.m[1][1],
        1.0f);
    const NMath::Matrix inverseView = NMath::InverseOrIdentity(g_pGraphics->GetCamera().View);
    origin = inverseView.Translation();
    direction = NMath::Normalize(NMath::TransformNormal(view, inverseView));
    return true;
}

// Finds the nearest visible object whose mesh the pointer's ray hits, or null. Dead objects are
// passed over, as are those without a mesh or transform, or with a world matrix that has no
// inverse, such as one scaled to 0 along an axis.
NObject::CGameObject*
CUIManager::PickObject(const std::vector<NObject::CGameObject*>& objects) const
{
    NMath::Vector3 origin, direction;
    if (!PointerRay(origin, direction))
    {
        return nullptr;
    }
    NObject::CGameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (NObject::CGameObject* object : objects)
    {
        const NObject::CMeshComponent* mesh =
            object && !object->IsDead() ? NObject::CMeshComponent::Of(*object) : nullptr;
        const NObject::TransformComponent* transform =
            mesh ? object->Get<NObject::TransformComponent>() : nullptr;
        if (!mesh || !mesh->IsVisible() || !transform)
        {
            continue;
        }
        const std::shared_ptr<NPlatform::CMesh> shape =
            g_pGraphics->GetStaticMesh(mesh->GetMeshName());
        const NMath::Matrix world = NObject::TransformHelpers::GetWorldMatrix(*transform);
        NMath::Matrix inverseWorld;
        if (!shape || !NMath::Inverse(world, inverseWorld))
        {
            continue;
        }
        // Taking the ray into the object's space lets the mesh be tested in its own coordinates.
        // The direction is normalised again because scale changes its length, so hit.distance is
        // in the object's units: at a scale of 2, a local distance of 5 is 10 in the world.
        const NMath::Vector3 localOrigin = NMath::TransformCoord(origin, inverseWorld);
        const NMath::Vector3 localDirection =
            NMath::Normalize(NMath::TransformNormal(direction, inverseWorld));
        NPlatform::MeshHit hit;
        if (!shape->Intersect(localOrigin, localDirection, hit))
        {
            continue;
        }
        // Compared in the world: objects of different scales measure alike.
        const NMath::Vector3 point =
            NMath::TransformCoord(localOrigin + localDirection * hit.distance, world);
        const float distance = NMath::Length(point - origin);
        if (!best || distance < bestDistance)
        {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

void CUIManager::SplatMenuObject(NObject::CGameObject* object, std::uint32_t colour)
{
    // Only paintable meshes take paint; the others share their textures with every object
    // of their kind.
    const NObject::CMeshComponent* mesh = object ? NObject::CMeshComponent::Of(*object) : nullptr;
    const NObject::CPaintComponent* paint =
        MousePointer ? MousePointer->Get<NObject::CPaintComponent>() : nullptr;
    NMath::Vector3 origin, direction;
    if (!mesh || !mesh->IsPaintable() || !paint || !g_pGraphics || !PointerRay(origin, direction))
    {
        return;
    }
    // Integer division makes this a coin toss: 16383 gives 32766 / 32768 = 0 and mirrors the axis,
    // 16384 gives 1 and keeps it. With a separate toss for each axis and a random rotation,
    // repeated splats of one texture look different.
    const float scaleX = NPlatform::Rand() * 2 / 32768 ? paint->GetScaleX() : -paint->GetScaleX();
    const float scaleY = NPlatform::Rand() * 2 / 32768 ? paint->GetScaleY() : -paint->GetScaleY();
    const float rotation = kTwoPi * float(NPlatform::Rand()) / 32768.0f;
    // The ray stays in the world: the splat takes it into the object's space itself.
    g_pGraphics->AddPaintSplat(object, Physics_::Ray(origin, direction), paint->PickRandomTexture(),
                               colour, rotation, {scaleX, scaleY});
}

// The current animation tells whether an entry is already lit, so colour and animation change once
// as the pointer arrives and once as it leaves, and the click sounds on arrival alone. A null
// hovered sends lit entries back to idle.
void CUIManager::HoverMenuObject(NObject::CGameObject* hovered)
{
    for (std::size_t i = 0; i < MenuObjects.size(); ++i)
    {
        NObject::CGameObject* object = MenuObjects[i];
        NObject::CMeshComponent* mesh = NObject::CMeshComponent::Of(*object);
        if (object == hovered)
        {
            if (IsCurrentTextureAnimation(*object, "Idle"))
            {
                SetTextureAnimation(*object, "MouseOver");
                // The scene's shader draws the mesh's own (painted) texture, so the entry
                // also lights up in its colour.
                if (mesh && i < MenuColours.size())
                {
                    // Worked out from the stored colour and not from the mesh's present one, so
                    // repeated hovering does not drift towards white.
                    mesh->SetColor(LitColour(MenuColours[i]));
                }
                if (g_pSound)
                {
                    g_pSound->PlaySound("click.mp3", false, false);
                }
            }
        }
        else if (!IsCurrentTextureAnimation(*object, "Idle"))
        {
            SetTextureAnimation(*object, "Idle");
            if (mesh && i < MenuColours.size())
            {
                mesh->SetColor(MenuColours[i]);
            }
        }
    }
}
