// The AI overlay: picking an AI object under the mouse pointer, and showing its collision
// shapes and the current state of each of its machines.

#include "ai/AIComponent.h"
#include "ai/AIEngine.h"
#include "core/GameSettings.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/ObjectRayHit.h"
#include "graphics/TextManager.h"
#include "object/GameObject.h"
#include "object/TransformComponent.h"
#include "physics/CollisionComponent.h"

#include <limits>
#include <string>

namespace
{
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr int kColumnWidth = 300;
constexpr int kLineHeight = 20;
} // namespace

NObject::CGameObject* CAIEngine::PickObject() const
{
    if (!g_pGraphics || !DebugInput_ || g_Settings.uScreenWidth == 0 ||
        g_Settings.uScreenHeight == 0)
    {
        return nullptr;
    }
    const NMath::Vector2 pointer = DebugInput_->PointerPosition();
    const NMath::Matrix& projection = g_pGraphics->GetProjection();
    // Undoes the projection at view depth 1. The pixel is first mapped to -1..1 across the screen,
    // with y negated because pixels count downwards, then divided by the projection's scale on
    // that axis. On a screen 1920 wide, pointer.x 960 gives 0 and 1440 gives 0.5 before the
    // division.
    const NMath::Vector3 viewDirection(
        (2.0f * pointer.x / float(g_Settings.uScreenWidth) - 1.0f) / projection.m[0][0],
        -(2.0f * pointer.y / float(g_Settings.uScreenHeight) - 1.0f) / projection.m[1][1], 1.0f);
    const NMath::Matrix inverseView = NMath::InverseOrIdentity(g_pGraphics->GetCamera().View);
    // In view space the camera sits at the origin, so the inverse view's translation is the
    // camera's world position.
    const NMath::Vector3 origin = inverseView.Translation();
    // A direction must turn with the camera but not move with it, so the translation is left out.
    // It is not normalised here.
    const NMath::Vector3 direction = NMath::TransformNormal(viewDirection, inverseView);

    NObject::CGameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (NObject::CGameObject* object : Objects_)
    {
        const std::optional<NMath::Vector3> worldHit =
            NGraphics::RayHitOnObject(*object, origin, direction);
        if (!worldHit)
        {
            continue;
        }
        // Measured to the hit point itself, so the length of the ray direction does not enter the
        // comparison.
        const float distance = NMath::Length(*worldHit - origin);
        // The first hit beats infinity; on equal distances the object earlier in the list stays.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

void CAIEngine::DrawDebug() const
{
    if (!Selected_)
    {
        return;
    }
    // A decorative object may have AI and a mesh but no collision shapes.
    if (NObject::CollisionComponent* collision = Selected_->Get<NObject::CollisionComponent>();
        collision && g_pGraphics)
    {
        const Physics_::ShapeSet& shapes = collision->GetWorldShapes();
        if (shapes.GetKind() == Physics_::ShapeSet::KIND_COMPOUND)
        {
            for (const auto& member : shapes.GetMembers())
            {
                member->DebugDraw(*g_pGraphics, kOpaqueRed);
            }
        }
        else if (const Physics_::IBoundingData* shape = shapes.GetShape())
        {
            shape->DebugDraw(*g_pGraphics, kOpaqueRed);
        }
    }

    std::string text;
    if (const NObject::CAIComponent* ai = Selected_->Get<NObject::CAIComponent>())
    {
        ai->GetDebugText(text);
    }
    // One column per machine: its "State Machine: " line, then its "Current State: " line.
    int x = 10 - kColumnWidth;
    int y = 10;
    std::size_t start = 0;
    // Splits the text at each '/'. x starts one column to the left so that the first machine line
    // moves it to 10. "State Machine: A/Current State: B/State Machine: C" goes to (10, 30), (10,
    // 50) and (310, 30).
    while (start <= text.size())
    {
        const std::size_t cut = text.find('/', start);
        const std::size_t end = cut == std::string::npos ? text.size() : cut;
        NGraphics::TextRequest request;
        request.Text = text.substr(start, end - start);
        if (request.Text.find("State Machine: ") != std::string::npos)
        {
            x += kColumnWidth;
            y = 10;
        }
        y += kLineHeight;
        request.Layer = 0;
        request.Left = x;
        request.Top = y;
        request.Right = 1920;
        request.Bottom = 1200;
        request.Font = 1;
        request.Format = 0;
        request.Color = NMath::ColorF(0.0f, 0.0f, 0.0f, 1.0f);
        NGraphics::QueueText(request);
        if (cut == std::string::npos)
        {
            // The last piece has been queued. Without this exit, cut + 1 would wrap npos to 0 and
            // the loop would start over.
            break;
        }
        start = cut + 1;
    }
}
