// The game's own definitions as the particle, weapon and sprite readers see them: the
// stream hose's bullet and bubbles and the bullet trail carry their particle data, the
// player carries the hose, the particle images exist, and every sprite frame lies inside
// its image.

#include "game/ParticleComponents.h"
#include "game/WeaponComponent.h"
#include "graphics/Graphics.h"
#include "graphics/SpriteComponent.h"
#include "support/ObjectTestSupport.h"
#include "support/TempFolder.h"

#include <filesystem>

using namespace NObject;

namespace
{
// Loads the shipped definitions anew for each test, with the sprite, particle and weapon readers
// added. GoogleTest does not allow fatal assertions in a constructor, so the result is kept in
// Loaded and each test asserts it first.
class ParticleGameDataTest : public KovTest::FactoryTest
{
protected:
    ParticleGameDataTest()
    {
        namespace fs = std::filesystem;
        // The assets are linked into the temporary folder and not copied, so the tests see the
        // images the game ships.
        fs::create_directory_symlink(fs::path(KOV_SOURCE_DIR) / "data" / "Assets",
                                     Folder.Path() / "Assets");
        g_pGraphics = &Renderer; // for the image sizes; no device, so no textures
        CDefinitionReader& reader = Factory.GetDefinitionReader();
        // The readers have to be registered before the definitions are loaded, because the load is
        // what calls on them to fill the components.
        NGraphics::RegisterSpriteComponentReader(reader);
        NGame::RegisterParticleComponentReader(reader);
        NGame::RegisterWeaponComponentReader(reader);
        Loaded = Factory.LoadDefinitions(std::string(KOV_SOURCE_DIR) +
                                         "/data/Game Data/Object Definitions/");
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while Renderer still exists.
    ~ParticleGameDataTest() override { g_pGraphics = nullptr; }

    // Every particle kind is stored under the common base, so the cast tells which one it is. The
    // result is null both when the prototype is missing and when its particle is of another kind.
    template <typename T>
    const T* ParticleOf(const char* name)
    {
        const CGameObject* prototype = Factory.GetPrototype(name);
        return prototype ? dynamic_cast<const T*>(prototype->Get<CParticleComponent>()) : nullptr;
    }

    // Declared before the renderer, so it is destroyed after it.
    KovTest::CTempFolder Folder{true};
    NGraphics::CGraphics Renderer;
    bool Loaded = false;
};
} // namespace

TEST_F(ParticleGameDataTest, TheHoseAndItsTrailsCarryTheirParticleData)
{
    ASSERT_TRUE(Loaded);
    const auto* bullet = ParticleOf<CHoseBulletParticle>("HoseBullet");
    ASSERT_TRUE(bullet);
    EXPECT_GT(bullet->DropInterval, 0.0f);
    for (const char* name : {"HoseTrail", "BulletTrail"})
    {
        const CGameObject* prototype = Factory.GetPrototype(name);
        ASSERT_TRUE(prototype) << name;
        const auto* particle = prototype->Get<CParticleComponent>();
        ASSERT_TRUE(particle) << name;
        // The two trail kinds each have their own Fade. The pointer cast gives null for the wrong
        // kind and selects the other branch; there the cast is to a reference, so a particle of
        // neither kind throws and fails the test.
        const SParticleFade& fade = dynamic_cast<const CHoseTrailParticle*>(particle)
                                        ? dynamic_cast<const CHoseTrailParticle*>(particle)->Fade
                                        : dynamic_cast<const CBulletTrailParticle&>(*particle).Fade;
        // The fade has to begin before the bubble's life ends, or there would be no time left to
        // fade in.
        EXPECT_GT(fade.Life, fade.StartFade) << name;
        EXPECT_GE(fade.StartFade, 0.0f) << name;
        // A camera-facing bubble whose fade reaches the sprite's colour.
        const CSpriteComponent* sprite = CSpriteComponent::Of(*prototype);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->GetGraphicsType(), CGraphicsComponent::GRAPHICS_BILLBOARD);
        EXPECT_GT(sprite->Width, 0.0f);
        EXPECT_EQ(sprite->GetCurrentAnimation()->TextureName, "particle_bubble.png");
    }
    // The loop above takes either trail kind under either name; these two lines tie each name to
    // its own kind.
    EXPECT_TRUE(ParticleOf<CHoseTrailParticle>("HoseTrail"));
    EXPECT_TRUE(ParticleOf<CBulletTrailParticle>("BulletTrail"));
    // The classic bullets drop trails too.
    for (const char* name : {"TestBullet", "ProxyBullet", "LargeProjectile"})
    {
        EXPECT_TRUE(ParticleOf<CBulletParticle>(name)) << name;
    }
    // Nothing authors the particles that need a target or an anchor set in code.
    for (std::size_t i = 0; i < Factory.GetDefinitionCount(); ++i)
    {
        const CGameObject* prototype = Factory.GetDefinition(int32_t(i));
        // Many definitions may have no particle at all. A dynamic_cast of null gives null, so they
        // pass the checks below without a test of their own.
        const CParticleComponent* particle = prototype->Get<CParticleComponent>();
        EXPECT_FALSE(dynamic_cast<const CGravitatingParticle*>(particle)) << prototype->GetName();
        EXPECT_FALSE(dynamic_cast<const CLineParticle*>(particle)) << prototype->GetName();
    }
}

TEST_F(ParticleGameDataTest, ThePlayerCarriesTheHose)
{
    ASSERT_TRUE(Loaded);
    const CGameObject* player = Factory.GetPrototype("LocalPlayer");
    ASSERT_TRUE(player);
    const auto* weapons = player->Get<CWeaponComponent>();
    ASSERT_TRUE(weapons);
    // The weapon is asserted before its type is read, since a component may exist without a
    // current weapon.
    ASSERT_TRUE(weapons->GetCurrentWeapon());
    EXPECT_EQ(weapons->GetCurrentWeapon()->GetType(), NWeapon::WEAPON_STREAM_HOSE);
}

// A definition without an animation is allowed for one name alone, and the check works both ways:
// the tooltip image must have none and every other sprite must have one. Names are compared in
// lower case here, although the definition is written with capitals.
TEST_F(ParticleGameDataTest, EverySpriteFrameLiesInsideItsImage)
{
    ASSERT_TRUE(Loaded);
    for (const char* image : {"particle_bubble.png", "particle_spark.png", "particle_steam.png"})
    {
        float w = 0.0f, h = 0.0f;
        EXPECT_TRUE(Renderer.GetImageSize(image, w, h)) << image;
        EXPECT_GT(w, 0.0f) << image;
    }
    int sprites = 0;
    for (std::size_t i = 0; i < Factory.GetDefinitionCount(); ++i)
    {
        const CGameObject* prototype = Factory.GetDefinition(int32_t(i));
        const CSpriteComponent* sprite = CSpriteComponent::Of(*prototype);
        if (!sprite)
        {
            continue;
        }
        ++sprites;
        // "TooltipImage" is given its animation in code, when it is made.
        EXPECT_EQ(!sprite->GetCurrentAnimation(), prototype->GetName() == "tooltipimage")
            << prototype->GetName();
        for (const auto& [name, animation] : sprite->GetAnimations())
        {
            EXPECT_GT(animation->Width, 0.0f) << prototype->GetName() << " " << name;
            // This one is fatal because the frame fetched next is dereferenced, which needs at
            // least one frame.
            ASSERT_GT(animation->GetFrameCount(), 0u) << prototype->GetName() << " " << name;
            const SSpriteFrame* frame = animation->GetCurrentFrame();
            // Right and bottom are edges and not the last pixel, so they may equal the image's
            // size: in an image 64 wide, 64 passes and 65 does not.
            EXPECT_LE(float(frame->Right), animation->Width) << prototype->GetName();
            EXPECT_LE(float(frame->Bottom), animation->Height) << prototype->GetName();
            // Left must be strictly smaller than right, so a frame of no width fails as well as a
            // reversed one. The next line does the same for the height.
            EXPECT_LT(frame->Left, frame->Right) << prototype->GetName();
            EXPECT_LT(frame->Top, frame->Bottom) << prototype->GetName();
        }
    }
    // Guards against a loop that passes only because it found hardly any sprites.
    EXPECT_GE(sprites, 10);
    // The log has been collecting since the fixture loaded the definitions, so this also covers
    // errors from the sprite reader.
    EXPECT_EQ(Logs.ErrorCount("SpriteComponent"), 0);
}
