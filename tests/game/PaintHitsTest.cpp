// Paint hits on a real renderer: a bullet that strikes a paintable wall queues a splat of its
// colour made opaque, with five bubbles, and dies; the splat lands in the wall's paint target.
// A white shot paints white; a paint particle splats too, a paint sphere does not; nothing
// splats as a client, on a mesh that is not paintable, on an object without a mesh, or from a
// paint component without splat images, but the bullet dies all the same. A mover that carries
// paint leaves it where it touches.

#include "PaintSceneFixture.h"

#include "game/ParticleManager.h"
#include "game/Session.h"
#include "object/PaintComponent.h"
#include "physics/CollisionCategories.h"

using KovTest::kSquare;
using KovTest::kTarget;
using NObject::CGameObject;

namespace
{
class PaintHitsTest : public KovTest::PaintSceneTest
{
protected:
    void SetUp() override
    {
        PaintSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        ASSERT_TRUE(Particles.Init(200));
        g_pParticles = &Particles;
        g_pSession = &Session;
    }
    void TearDown() override
    {
        g_pSession = nullptr;
        g_pParticles = nullptr;
        Particles.KillAll();
        PaintSceneTest::TearDown();
    }

    // A projectile tinted in the colour whose paint picks among the names.
    CGameObject* Bullet(std::uint32_t colour, std::vector<std::string> splats = {kSquare})
    {
        SObjectDesc desc;
        desc.position = {0, 0, -50};
        desc.color = colour;
        CGameObject* bullet = MakeObject(desc);
        bullet->SetComponent(
            NObject::CPaintComponent(16.0f / 85.0f, 16.0f / 85.0f, splats).Clone());
        return bullet;
    }
    // Message 9: the projectile struck the object at (x, y) of its body.
    void Hit(CGameObject* projectile, std::int32_t movingId, CGameObject* struck,
             std::int32_t struckId, float x = 0.5f, float y = 0.5f)
    {
        auto message = MakeGameMessage<SPaintHitMessage>();
        message->Projectile = projectile;
        message->ProjectileBoundingId = movingId;
        message->Struck = struck;
        message->StruckBoundingId = struckId;
        message->PaintRay = Physics_::Ray({x, y, 9}, {0, 0, 1}, movingId);
        message->Normal = {0, 0, -1};
        message->Point = {x, y, 10};
        Logic.PostGameMessage(std::move(message));
        Logic.DrainQueue();
    }
    const std::vector<NGraphics::SPaintSplatRecord>& Splats() const
    {
        return m_Graphics->GetPendingSplats();
    }

    CParticleManager Particles;
    CSession Session;
};
} // namespace

TEST_F(PaintHitsTest, ABulletOnAWallSplatsItsColourOpaqueWithBubblesAndDies)
{
    CGameObject* wall = Wall();
    CGameObject* bullet = Bullet(0x80FF0000u);
    Hit(bullet, NObject::BULLET, wall, NObject::WALL);
    ASSERT_EQ(Splats().size(), 1u);
    EXPECT_EQ(Splats()[0].Color, 0xFFFF0000u);
    EXPECT_EQ(Splats()[0].ObjectId, wall->GetId());
    EXPECT_TRUE(bullet->IsDead());
    EXPECT_EQ(Particles.GetActiveCount(), 5u);
    // Stamped into the wall's paint target in the frame's paint pass: red at the hit.
    Frame();
    std::vector<std::uint8_t> texels;
    ASSERT_EQ(MeshOf(wall)->GetTexture()->ReadLevel0(texels), NPlatform::kOk);
    const std::uint8_t* hit = &texels[(64 * 256 + 192) * 4];
    EXPECT_EQ(hit[2], 255);
    EXPECT_EQ(hit[1], 0);
}

TEST_F(PaintHitsTest, AWhiteShotPaintsWhiteAndAPaintParticleSplatsOnTheGround)
{
    CGameObject* floor = Wall();
    Hit(Bullet(0x99FFFFFFu), NObject::BULLET, floor, NObject::GROUND);
    Hit(Bullet(0xFF0000FFu), NObject::PAINT_PARTICLE, floor, NObject::GROUND);
    ASSERT_EQ(Splats().size(), 2u);
    EXPECT_EQ(Splats()[0].Color, 0xFFFFFFFFu);
    EXPECT_EQ(Splats()[1].Color, 0xFF0000FFu);
}

TEST_F(PaintHitsTest, WhereNothingSplatsTheProjectileStillDies)
{
    CGameObject* wall = Wall();
    CGameObject* shared = Wall(kTarget, false);
    CGameObject* bare = Mover(); // no graphics at all
    struct SCase
    {
        const char* name;
        CGameObject* struck;
        std::int32_t moving;
        std::vector<std::string> splats;
        bool client;
        std::size_t bubbles;
    };
    const SCase cases[] = {
        {"a paint sphere", wall, NObject::PAINT_SPHERE, {kSquare}, false, 0},
        {"as a client", wall, NObject::BULLET, {kSquare}, true, 0},
        {"not paintable", shared, NObject::BULLET, {kSquare}, false, 0},
        {"no mesh", bare, NObject::BULLET, {kSquare}, false, 0},
        {"no splat images", wall, NObject::BULLET, {}, false, 5},
    };
    for (const SCase& c : cases)
    {
        Particles.KillAll();
        Session.Role = c.client ? CSession::kRoleClient : CSession::kRoleHost;
        CGameObject* bullet = Bullet(0xFFFF0000u, c.splats);
        Hit(bullet, c.moving, c.struck, NObject::WALL);
        EXPECT_TRUE(Splats().empty()) << c.name;
        EXPECT_TRUE(bullet->IsDead()) << c.name;
        EXPECT_EQ(Particles.GetActiveCount(), c.bubbles) << c.name;
    }
}

TEST_F(PaintHitsTest, AMoverCarryingPaintLeavesItWhereItTouches)
{
    CGameObject* wall = Wall();
    CGameObject* painter = Bullet(0xFF00FF00u);
    auto message = MakeGameMessage<SSurfaceContactMessage>();
    message->Mover = painter;
    message->Environment = wall;
    message->ContactRay = Physics_::Ray({0.5f, 0.5f, 8}, {0, 0, 1}, 21);
    Logic.PostGameMessage(std::move(message));
    Logic.DrainQueue();
    ASSERT_EQ(Splats().size(), 1u);
    EXPECT_EQ(Splats()[0].Color, 0xFF00FF00u);
    EXPECT_FALSE(painter->IsDead());
    EXPECT_EQ(Particles.GetActiveCount(), 0u);
}
