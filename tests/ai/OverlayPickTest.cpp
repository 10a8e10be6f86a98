// The overlay's picking against real meshes: the nearest object in the world wins, whatever
// the objects' scales.

#include "ai/AIRendererSupport.h"
#include "core/NMath.h"
#include "graphics/MeshComponent.h"
#include "object/ComponentType.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

using NObject::CGameObject;

namespace
{
// A pointer the tests steer by setting the fields; the engine reads them through the interface
// whenever it needs them.
class CPointerAt final : public NAI::IAIDebugInput
{
public:
    bool LeftButtonPressed() const override { return Pressed; }
    NMath::Vector2 PointerPosition() const override { return Position; }
    bool Pressed = false;
    NMath::Vector2 Position;
};

class OverlayPickTest : public KovTest::AIRendererTest
{
protected:
    void SetUp() override
    {
        AIRendererTest::SetUp();
        // A skip or a fatal failure in the base only leaves the base's function, so this one has
        // to check and return itself before it touches the renderer.
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // The reader has to be known before the crate's definition is loaded, since that is when
        // its mesh component is read.
        NGraphics::RegisterMeshComponentReader(Factory.GetDefinitionReader());
        ASSERT_GE(Factory.LoadDefinitionFile("Game Data/Object Definitions/crate.xml"), 0);
        NGraphics::CCamera& camera = g_pGraphics->GetCamera();
        camera.SetPosition({0, 0, 0});
        camera.UpdateView();
        camera.SetProjection(g_pGraphics->Projection());
        // The middle of the screen, so the pick goes straight ahead from the origin, along the z
        // axis where the crates stand.
        Pointer.Position = {kWidth / 2.0f, kHeight / 2.0f};
        Engine.SetDebugInput(&Pointer);
    }
    CGameObject* Crate(const NMath::Vector3& at, float scale)
    {
        CGameObject* crate =
            SpawnWithBehavior("crate", Behavior(Machine("EmitterFSM", "InitEmitter")), at);
        crate->Get<NObject::TransformComponent>()->SetScale(scale);
        return crate;
    }

    CPointerAt Pointer;
};

TEST_F(OverlayPickTest, TheNearestObjectInTheWorldIsPickedWhateverItsScale)
{
    // Measured in each object's own units the other crate would win: 20 / 4 is 5, against 10 / 1
    // for this one. Distances must be compared in world units.
    CGameObject* near = Crate({0, 0, 10}, 1.0f);
    // Four times the size and twice as far: nearer in its own units, farther in the world.
    Crate({0, 0, 20}, 4.0f);
    EXPECT_EQ(Engine.PickObject(), near);
}

TEST_F(OverlayPickTest, AClickSelectsAndAMissClears)
{
    CGameObject* crate = Crate({0, 0, 10}, 1.0f);
    Engine.ToggleDebug();
    Pointer.Pressed = true;
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine.GetSelectedObject(), crate);
    // Near the corner, well off the crate. The button is still down, so this frame is a click on
    // nothing.
    Pointer.Position = {5, 5};
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine.GetSelectedObject(), nullptr);
}

TEST_F(OverlayPickTest, PlayingWhileDebuggingClicksSelectNothingButKeepTheSelection)
{
    CGameObject* crate = Crate({0, 0, 10}, 1.0f);
    Engine.ToggleDebug();
    Pointer.Pressed = true;
    Frame(1.0f / 60.0f);
    ASSERT_EQ(Engine.GetSelectedObject(), crate);
    Engine.TogglePlayWhileDebugging();
    // The same miss that clears the selection in the test above.
    Pointer.Position = {5, 5};
    Frame(1.0f / 60.0f);
    EXPECT_EQ(Engine.GetSelectedObject(), crate);
}
TEST_F(OverlayPickTest, ADecorationWithoutCollisionShapesIsPickedAndShownWithoutOne)
{
    NObject::ObjectPtr object = Factory.CreateUnregisteredObject("crate");
    ASSERT_TRUE(object);
    // Taken off before the behavior is applied and the object registered, so neither ever sees a
    // collision shape.
    object->RemoveComponent(NObject::COMPONENT_COLLISION);
    object->Get<NObject::TransformComponent>()->SetPosition({0, 0, 10});
    TiXmlDocument document;
    document.Parse(Behavior(Machine("EmitterFSM", "InitEmitter")).c_str());
    ASSERT_TRUE(
        NAI::NBehavior::ApplyLevelBehavior(*object, *document.FirstChildElement(), "test level"));
    CGameObject* decoration = Factory.RegisterObject(std::move(object));
    Factory.PurgeDeadObjects();
    Engine.ToggleDebug();
    Pointer.Pressed = true;
    Frame(1.0f / 60.0f); // picks it, then draws the overlay for it
    EXPECT_EQ(Engine.GetSelectedObject(), decoration);
    // This frame begins with the object already selected, and has to get through without a shape
    // too.
    Frame(1.0f / 60.0f);
}
} // namespace
