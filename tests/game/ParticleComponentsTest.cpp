// The particle components: the trails' life and fade (and a fade with no length), the
// bullets' drops, the flight to a target, the line without an anchor, the definition
// element, clones, and the frame step that destroys what reports dead.

#include "game/ParticleComponents.h"
#include "core/NMath.h"
#include "graphics/Graphics.h"
#include "graphics/MeshComponent.h"
#include "graphics/SpriteComponent.h"
#include "object/DefinitionReader.h"
#include "object/TransformComponent.h"
#include "physics/MotionComponent.h"
#include "support/MathExpect.h"
#include "support/ObjectTestSupport.h"

#include <tinyxml.h>

#include <cmath>

using namespace NObject;

namespace
{
// Builds a sprite with a single one-frame "Idle" animation, the least it gets here to stand as an
// object's graphics. The kind is a parameter because the hose trail fade treats kinds differently:
// it recolours billboards and leaves GRAPHICS_2D alone.
CSpriteComponent BillboardSprite(int32_t kind = CGraphicsComponent::GRAPHICS_BILLBOARD)
{
    CSpriteComponent::AnimationMap animations;
    animations["Idle"] = std::make_unique<SpriteAnimation>();
    NObject::SSpriteAnimationDescription description;
    description.Frames.push_back({0, 0, 64, 64, 0.0f, 1.0f});
    animations["Idle"]->Assign(description, "Idle");
    CSpriteComponent sprite;
    sprite.CopyAnimations(animations);
    sprite.GraphicsKind = kind;
    sprite.Width = sprite.Height = 0.6f;
    return sprite;
}

// Fixture in which components are stepped by hand through Update, or all together through
// UpdateParticleComponents. Both advance by the global g_FrameDelta, so the ages in the tests are
// the number of updates times 0.25 s.
class ParticleComponentTest : public KovTest::FactoryTest
{
protected:
    ParticleComponentTest()
    {
        // A quarter second is a power of two, so repeated sums such as 0.5, 1 and 2 are exact in
        // float. The tests that stop precisely on a start-fade or life limit depend on that; a
        // step such as 0.1 would drift past or short of it.
        g_FrameDelta = 0.25f;
        NGame::RegisterParticleComponentReader(Factory.GetDefinitionReader());
        const TransformComponent transform;
        const MotionComponent motion(0.0f, 0.0f);
        const CSpriteComponent sprite = BillboardSprite();
        const CBulletTrailParticle trail(0.5f, 0.2f);
        const CHoseTrailParticle hoseTrail(0.4f, 0.1f);
        // These prototypes are what the bullets' drops are made from, so they must exist before a
        // bullet is updated. The bullet trail has no motion component and stays where it was
        // dropped; the hose trail has one, to receive the bullet's velocity.
        AddPrototype("BulletTrail", {&transform, &sprite, &trail});
        AddPrototype("HoseTrail", {&transform, &motion, &sprite, &hoseTrail});
    }
    // The frame delta is a global that outlives the fixture, so it goes back to 0 and later tests
    // don't inherit a running clock.
    ~ParticleComponentTest() override { g_FrameDelta = 0.0f; }

    // A registered object with a transform at the position, a motion component, a mesh
    // component of the colour (or the given graphics) and the particle component.
    CGameObject* Make(const CParticleComponent& particle, const NMath::Vector3& position = {},
                      std::uint32_t colour = 0xFF336699, const IComponent* graphics = nullptr)
    {
        TransformComponent transform;
        transform.SetPosition(position);
        MotionComponent motion(0.0f, 0.0f);
        // Three different non-zero values, so a hose bubble that took over this velocity can't be
        // confused with the prototype's resting motion.
        motion.SetVelocity({3, 4, 5});
        CMeshComponent mesh;
        mesh.SetColor(colour);
        // Given graphics replace the mesh altogether and the colour argument then has no effect,
        // which is why callers with a sprite pass 0 for it.
        const auto made =
            MakeObjectOf({&transform, &motion, graphics ? graphics : &mesh, &particle});
        return made;
    }

    // Gives each object its own id, counting up from 1000, then hands ownership to the factory.
    // The returned pointer is only borrowed. Objects registered this way don't show up in
    // GetDynamicObjects, so the tests can count dropped trails there.
    CGameObject* MakeObjectOf(std::initializer_list<const IComponent*> components)
    {
        ObjectPtr object = KovTest::MakeObject("thing", components);
        object->SetId(NextId_++);
        return Factory.RegisterObject(std::move(object));
    }

    // Looks for a sprite first and falls back to the mesh without a null check, so the object must
    // carry one of the two.
    static std::uint32_t ColourOf(const CGameObject& object)
    {
        if (const CSpriteComponent* sprite = CSpriteComponent::Of(object))
        {
            return sprite->GetColor();
        }
        return CMeshComponent::Of(object)->GetColor();
    }

    // Sends the text through the factory's definition reader, the same one the constructor
    // registered the particle reader with. The text must parse to a root element, since that is
    // dereferenced unchecked. The result is null when the type is unknown.
    NObject::ComponentPtr Read(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        SDefinitionContext context;
        context.Path = "test.xml";
        return Factory.GetDefinitionReader().ReadComponent(*document.RootElement(), context);
    }

    int32_t NextId_ = 1000;
};
} // namespace

TEST_F(ParticleComponentTest, ABulletTrailKeepsItsColourThenFadesAndDies)
{
    // Life 2, start fade 1, on a sprite of colour (255, 128, 0, 255).
    CSpriteComponent sprite = BillboardSprite();
    sprite.SetColor(0xFFFF8000);
    const CBulletTrailParticle trail(2.0f, 1.0f);
    CGameObject* object = Make(trail, {}, 0, &sprite);
    CParticleComponent* particle = object->Get<CParticleComponent>();
    // The fourth update brings the age to exactly 1 s, equal to the start fade. The colour must
    // still be whole there, as fading begins only past that moment.
    for (int frame = 0; frame < 4; ++frame) // 1 s
    {
        particle->Update(*object);
        EXPECT_EQ(ColourOf(*object), 0xFFFF8000u) << frame;
    }
    particle->Update(*object);
    particle->Update(*object); // 1.5 s: half way
    const std::uint32_t half = ColourOf(*object);
    EXPECT_EQ(half & 0x00FFFFFFu, 0x00FF8000u); // the colour stays, the alpha goes
    // (1.5 - 1) / (2 - 1) is half of the fade, so alpha is 255 x 0.5 = 127.5. The tolerance of 1
    // accepts rounding to either neighbour.
    EXPECT_NEAR(double(half >> 24), 127.5, 1.0);
    particle->Update(*object);
    particle->Update(*object); // 2 s: not yet dead (life < age)
    EXPECT_FALSE(particle->IsDead());
    EXPECT_EQ(ColourOf(*object) >> 24, 0u);
    // Age 2.25 is the first value beyond the life of 2. The trail therefore spends one frame fully
    // transparent before it reports dead.
    particle->Update(*object);
    EXPECT_TRUE(particle->IsDead());
}

TEST_F(ParticleComponentTest, AFadeWithoutLengthJumpsToItsEndColour)
{
    // The fade length is life minus start fade: 0.5 - 0.5 = 0 in the first round, 0.25 - 0.5 =
    // -0.25 in the second. Neither can serve as a divisor for the fade's progress.
    for (float life : {0.5f, 0.25f})
    {
        // Start fade 0.5: no time to fade over (equal), or less than none.
        const CBulletTrailParticle trail(life, 0.5f);
        CGameObject* object = Make(trail, {}, 0x80FF0000);
        CParticleComponent* particle = object->Get<CParticleComponent>();
        particle->Update(*object);
        particle->Update(*object);
        // In the second round the age of 0.5 is already past the life of 0.25, yet the colour
        // holds: the start fade alone decides when it changes.
        EXPECT_EQ(ColourOf(*object), 0x80FF0000u); // 0.5 s: not past the start yet
        particle->Update(*object);
        EXPECT_EQ(ColourOf(*object), 0x00FF0000u) << life;
        EXPECT_TRUE(particle->IsDead());
        const SParticleFade& fade = static_cast<CBulletTrailParticle*>(particle)->Fade;
        // Checked on the float colour itself, because packing into 8-bit channels could hide a NaN
        // produced by 0 / 0.
        EXPECT_FALSE(std::isnan(fade.ColorNow().a));
    }
}

TEST_F(ParticleComponentTest, AHoseTrailFadesMeshesAndBillboardsAndLeavesOtherKinds)
{
    // With a start fade of 0 the fade runs from the first update: at 0.25 of 1 s, three quarters
    // of the alpha remain, 255 x 0.75 = 191.25.
    const CHoseTrailParticle trail(1.0f, 0.0f);
    CGameObject* mesh = Make(trail, {}, 0xFF00FF00);
    const CSpriteComponent billboard = []
    {
        CSpriteComponent s = BillboardSprite();
        s.SetColor(0xFF0000FF);
        return s;
    }();
    CGameObject* sprite = Make(trail, {}, 0, &billboard);
    const CSpriteComponent flat = []
    {
        CSpriteComponent s = BillboardSprite(CGraphicsComponent::GRAPHICS_2D);
        s.SetColor(0xFFFF0000);
        return s;
    }();
    CGameObject* other = Make(trail, {}, 0, &flat);
    for (CGameObject* object : {mesh, sprite, other})
    {
        object->Get<CParticleComponent>()->Update(*object); // a quarter of the fade
    }
    EXPECT_EQ(ColourOf(*mesh) & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_NEAR(double(ColourOf(*mesh) >> 24), 191.0, 1.0);
    EXPECT_EQ(ColourOf(*sprite) & 0x00FFFFFFu, 0x000000FFu);
    EXPECT_NEAR(double(ColourOf(*sprite) >> 24), 191.0, 1.0);
    EXPECT_EQ(ColourOf(*other), 0xFFFF0000u); // not written
    const auto* otherFade =
        static_cast<const CHoseTrailParticle*>(other->Get<CParticleComponent>());
    // The start colour still has its initial opaque black, which shows that the red of the 2D
    // sprite was never captured, not merely that it wasn't written back.
    EXPECT_EQ(otherFade->Fade.StartColor, NMath::ColorF(0, 0, 0, 1));
}

TEST_F(ParticleComponentTest, ABulletDropsOneTrailPerIntervalInItsColourAndPlace)
{
    const CBulletParticle bullet(0.1f);
    CGameObject* object = Make(bullet, {1, 2, 3}, 0xFF123456);
    auto* particle = static_cast<CBulletParticle*>(object->Get<CParticleComponent>());
    const std::size_t before = Factory.GetDynamicObjects().size();
    particle->Update(*object); // 0.25 s: one trail, 0.15 s left on the timer
    ASSERT_EQ(Factory.GetDynamicObjects().size(), before + 1);
    // 0.25 - 0.1 = 0.15 is still more than one interval, but a second trail isn't dropped in the
    // same update. The remainder stays on the timer instead of being reset to 0.
    EXPECT_NEAR(particle->DropTimer, 0.15f, 1e-6f);
    EXPECT_FALSE(particle->IsDead());
    const CGameObject* trail = Factory.GetDynamicObjects().back();
    // The prototype was added as "BulletTrail"; base names come back in lower case.
    EXPECT_EQ(CGameObject::GetBaseName(*trail), "bullettrail");
    EXPECT_EQ(ColourOf(*trail), 0xFF123456u);
    KovTest::ExpectNear(trail->Get<TransformComponent>()->GetPosition(), {1, 2, 3});
}

TEST_F(ParticleComponentTest, AHoseBulletDropsBubblesThatMoveOnWithIt)
{
    const CHoseBulletParticle bullet(0.05f);
    CGameObject* object = Make(bullet, {4, 5, 6}, 0xFF00FF00);
    auto* particle = static_cast<CHoseBulletParticle*>(object->Get<CParticleComponent>());
    const std::size_t before = Factory.GetDynamicObjects().size();
    particle->Update(*object); // at most one a frame, whatever the time
    ASSERT_EQ(Factory.GetDynamicObjects().size(), before + 1);
    EXPECT_NEAR(particle->DropTimer, 0.2f, 1e-6f);
    const CGameObject* trail = Factory.GetDynamicObjects().back();
    EXPECT_EQ(CGameObject::GetBaseName(*trail), "hosetrail");
    EXPECT_EQ(ColourOf(*trail), 0xFF00FF00u);
    KovTest::ExpectNear(trail->Get<TransformComponent>()->GetPosition(), {4, 5, 6});
    KovTest::ExpectNear(trail->Get<MotionComponent>()->GetVelocity(), {3, 4, 5});
    EXPECT_FALSE(particle->IsDead());
}

TEST_F(ParticleComponentTest, AGravitatingParticleLandsOnItsTargetAndIsDeadWithoutOne)
{
    const CGravitatingParticle fresh;
    EXPECT_TRUE(fresh.IsDead()); // nowhere to go
    CGameObject* object = Make(fresh, {0, 0, 0});
    auto* particle = static_cast<CGravitatingParticle*>(object->Get<CParticleComponent>());
    EXPECT_TRUE(particle->IsDead());
    // Updating without a target must leave the object in place, even though the particle already
    // reports dead.
    particle->Update(*object);
    KovTest::ExpectNear(object->Get<TransformComponent>()->GetPosition(), {0, 0, 0});

    particle->SetTarget({10, 0, 0}, 0.0f, 8.0f);
    EXPECT_FALSE(particle->IsDead());
    particle->Update(*object); // 8 x 0.25 = 2 units
    KovTest::ExpectNear(object->Get<TransformComponent>()->GetPosition(), {2, 0, 0});
    particle->Update(*object); // 83 x 0.25 > 8 left: on the target exactly
    // The step is longer than the distance left, so the particle is put on the target instead of
    // overshooting. The tolerance of 0 demands the exact position, not one close to it.
    KovTest::ExpectNear(object->Get<TransformComponent>()->GetPosition(), {10, 0, 0}, 0.0f);
    EXPECT_TRUE(particle->IsDead());
    // Its clone starts afresh, without the target.
    const NObject::ComponentPtr clone = particle->Clone();
    EXPECT_TRUE(static_cast<CParticleComponent*>(clone.get())->IsDead());
}

TEST_F(ParticleComponentTest, ALineParticleDrawsOnlyWithALivingAnchor)
{
    NGraphics::CGraphics renderer; // no device: the strips are only queued
    // The line reaches the renderer through this global, so it must be set before the first update
    // that may draw.
    g_pGraphics = &renderer;
    CLineParticle line;
    line.ControlPoints[1] = {0, 0, 0};
    line.ControlPoints[2] = {1, 0, 0};
    // Reporting dead doesn't stop a direct Update from drawing, as the strip counted below shows.
    // Removing dead particles is the job of the frame step, which this test doesn't run.
    EXPECT_TRUE(line.IsDead()); // its life is 0
    CGameObject* object = Make(line);
    auto* particle = static_cast<CLineParticle*>(object->Get<CParticleComponent>());
    particle->Update(*object); // no anchor
    EXPECT_EQ(renderer.GetDebugStripCount(), 0u);
    CGameObject* anchor = Make(CNonCollidingSplatParticle(1.0f), {5, 0, 0});
    particle->SetAnchor(anchor);
    particle->Update(*object);
    EXPECT_EQ(renderer.GetDebugStripCount(), 1u);
    Factory.DestroyObject(anchor);
    particle->Update(*object);
    // The strip count accumulates and isn't cleared between updates, so an unchanged 1 means the
    // update after the anchor's destruction queued nothing.
    EXPECT_EQ(renderer.GetDebugStripCount(), 1u);
    // The renderer is a local, so the global must let go of it before the test returns.
    g_pGraphics = nullptr;
}

TEST_F(ParticleComponentTest, TheDefinitionElementSelectsTheClassAndItsParameters)
{
    auto trail = Read("<ParticleComponent><Type>BulletTrail</Type><Life time=\"0.5\"/>"
                      "<StartFade time=\"0.2\"/></ParticleComponent>");
    auto* bulletTrail = dynamic_cast<CBulletTrailParticle*>(trail.get());
    ASSERT_TRUE(bulletTrail);
    EXPECT_EQ(bulletTrail->Fade.Life, 0.5f);
    EXPECT_EQ(bulletTrail->Fade.StartFade, 0.2f);
    EXPECT_EQ(bulletTrail->GetType(), COMPONENT_PARTICLE);

    auto hose = Read("<ParticleComponent><Type>HoseBullet</Type><DropRate time=\"0.05\"/>"
                     "</ParticleComponent>");
    ASSERT_TRUE(dynamic_cast<CHoseBulletParticle*>(hose.get()));
    EXPECT_EQ(static_cast<CHoseBulletParticle*>(hose.get())->DropInterval, 0.05f);
    auto hoseTrail = Read("<ParticleComponent><Type>HoseTrail</Type><Life time=\"0.4\"/>"
                          "<StartFade time=\"0.1\"/></ParticleComponent>");
    ASSERT_TRUE(dynamic_cast<CHoseTrailParticle*>(hoseTrail.get()));
    EXPECT_EQ(static_cast<CHoseTrailParticle*>(hoseTrail.get())->Fade.Life, 0.4f);
    auto bullet = Read("<ParticleComponent><Type>Bullet</Type><DropRate time=\"0.1\"/>"
                       "</ParticleComponent>");
    ASSERT_TRUE(dynamic_cast<CBulletParticle*>(bullet.get()));
    auto splat = Read("<ParticleComponent><Type>NonCollidingSplat</Type><Life time=\"3\"/>"
                      "</ParticleComponent>");
    ASSERT_TRUE(dynamic_cast<CNonCollidingSplatParticle*>(splat.get()));
    EXPECT_EQ(static_cast<CNonCollidingSplatParticle*>(splat.get())->Life, 3.0f);
    // The component returned by Read is a temporary that lives until the end of this full
    // expression, so the cast pointer is tested here and not kept.
    EXPECT_TRUE(dynamic_cast<CGravitatingParticle*>(
        Read("<ParticleComponent><Type>Gravitating</Type></ParticleComponent>").get()));
    auto lineRead = Read("<ParticleComponent><Type>LineParticle</Type>"
                         "<ControlPoint2><x value=\"1\"/><y value=\"2\"/><z value=\"3\"/>"
                         "</ControlPoint2></ParticleComponent>");
    auto* line = dynamic_cast<CLineParticle*>(lineRead.get());
    ASSERT_TRUE(line);
    // The number in the element name is the array index itself: ControlPoint2 fills
    // ControlPoints[2], with no shift by one.
    KovTest::ExpectNear(line->ControlPoints[2], {1, 2, 3});
    // None of the seven: no component, nothing logged.
    EXPECT_FALSE(Read("<ParticleComponent><Type>Fountain</Type></ParticleComponent>"));
    EXPECT_EQ(Logs.ErrorCount(), 0);
}

// Cloning splits a component's state in two: configured values (life, start fade, interval,
// control points) are copied, while running state (age, timer, captured colours, anchor) starts
// from zero. Without that, objects made from a used component would begin partly faded or with a
// drop already due.
TEST_F(ParticleComponentTest, ClonesStartTheirClocksAfresh)
{
    CBulletTrailParticle trail(2.0f, 1.0f);
    trail.Fade.Age = 1.5f;
    trail.Fade.ColorsCaptured = true;
    const auto trailClone = trail.Clone();
    const auto& fade = static_cast<CBulletTrailParticle*>(trailClone.get())->Fade;
    EXPECT_EQ(fade.Age, 0.0f);
    EXPECT_FALSE(fade.ColorsCaptured);
    EXPECT_EQ(fade.Life, 2.0f);
    EXPECT_EQ(fade.StartFade, 1.0f);
    CBulletParticle bullet(0.1f);
    bullet.DropTimer = 0.05f;
    bullet.Age = 3.0f;
    const auto bulletClone = bullet.Clone();
    EXPECT_EQ(static_cast<CBulletParticle*>(bulletClone.get())->DropTimer, 0.0f);
    EXPECT_EQ(static_cast<CBulletParticle*>(bulletClone.get())->Age, 0.0f);
    EXPECT_EQ(static_cast<CBulletParticle*>(bulletClone.get())->DropInterval, 0.1f);
    CLineParticle line;
    line.Age = 1.0f;
    line.ControlPoints[3] = {1, 1, 1};
    CGameObject* anchor = Make(CNonCollidingSplatParticle(1.0f));
    line.SetAnchor(anchor);
    const auto lineClone = line.Clone();
    const auto* lineCopy = static_cast<CLineParticle*>(lineClone.get());
    EXPECT_EQ(lineCopy->Age, 0.0f);
    // An anchor id of 0 stands for no anchor, so the clone won't draw until it is given one of its
    // own.
    EXPECT_EQ(lineCopy->GetAnchorId(), 0);
    KovTest::ExpectNear(lineCopy->ControlPoints[3], {1, 1, 1});
}

TEST_F(ParticleComponentTest, TheFrameStepDestroysWhatReportsDeadAndWaitsForNewObjects)
{
    CGameObject* splat = Make(CNonCollidingSplatParticle(0.3f));
    CGameObject* bullet = Make(CHoseBulletParticle(0.05f));
    // An object with no components at all, to show that the step passes over objects without a
    // particle component.
    CGameObject* plain = MakeObjectOf({});
    NGame::UpdateParticleComponents(); // 0.25 s: the splat lives, the bullet drops a bubble
    EXPECT_FALSE(splat->IsDead());
    // Only the dropped bubble is counted here; the three objects above were registered directly
    // and are not in this list.
    ASSERT_EQ(Factory.GetDynamicObjects().size(), 1u);
    CGameObject* bubble = Factory.GetDynamicObjects().back();
    // The bubble joined during the step and was not stepped yet.
    EXPECT_EQ(static_cast<CHoseTrailParticle*>(bubble->Get<CParticleComponent>())->Fade.Age, 0.0f);
    // The hose bullet drops a second bubble in this step, so the first is followed through the
    // pointer taken earlier, not through back().
    NGame::UpdateParticleComponents(); // 0.5 s
    EXPECT_TRUE(splat->IsDead());
    EXPECT_FALSE(bullet->IsDead());
    EXPECT_FALSE(plain->IsDead());
    EXPECT_FALSE(bubble->IsDead()); // 0.25 of 0.4
    NGame::UpdateParticleComponents();
    EXPECT_TRUE(bubble->IsDead()); // 0.5 of 0.4
    // The splat and the first bubble are dead by now, so their pointers must not be used after the
    // purge. The last step has no assertion: it only has to run through the objects that remain.
    Factory.PurgeDeadObjects();
    NGame::UpdateParticleComponents();
}
