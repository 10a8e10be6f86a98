// The sprite passes on a real device: 2D sprites at their size and place and in list
// order, the ending that hides a sprite, a missing texture, camera-facing billboards (their
// corners against the full world transform, and on screen), the head-up display's splats
// (size, natural size, centring under rotation, a missing texture), the UI sprite, and the
// sprite definition element.

#include "support/SceneFixture.h"

#include "core/NMath.h"
#include "graphics/BillboardQuad.h"
#include "object/DefinitionReader.h"

#include <tinyxml.h>

#include <cmath>

using NObject::CSpriteComponent;

namespace
{
// Red, green, blue and alpha bytes of a back-buffer pixel.
struct SRgb
{
    int r, g, b;
};

// Red sits in the top byte of a back-buffer pixel and alpha in the lowest, so 0xFF8000FF reads as
// 255, 128, 0 and its alpha is dropped. Sprite colours are packed differently, with alpha on top:
// there 0xFFFF0000 is opaque red.
SRgb Rgb(std::uint32_t rgba)
{
    return {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)};
}

// Alpha is ignored, so cleared background counts as black whatever its alpha byte holds.
bool IsBlack(std::uint32_t rgba)
{
    const SRgb c = Rgb(rgba);
    return c.r + c.g + c.b == 0;
}

// Each channel may be off by up to 7, which leaves room for rounding in blending and filtering.
bool IsColour(std::uint32_t rgba, int r, int g, int b)
{
    const SRgb c = Rgb(rgba);
    return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

// Tests describe a sprite, register it with MakeSprite, run Frame and then count or sample
// back-buffer pixels. The background is black, so a lit pixel means that something was drawn
// there.
class SpritePassTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The base must build the scene before the log is cleared; in the other order its message
        // would stay and upset the tests that expect an exact error count.
        SceneTest::SetUp();
        // The scene's factory has no definitions: the camera's object is missing (logged).
        m_Log.Clear();
    }

    // An opaque white texture of its own (not from the cache).
    NPlatform::TexturePtr Solid(int width, int height)
    {
        // Four bytes a pixel, all 255: a 16 x 16 texture takes 1024 bytes. Being white, it lets
        // the sprite's colour reach the screen unchanged.
        std::vector<std::uint8_t> rgba(std::size_t(width * height * 4), 255);
        return Device().CreateTextureFromPixels(rgba.data(), width, height, 1, false);
    }

    // The defaults give a white, looping 2D sprite. With width and height left at -1 it is drawn
    // at its frame's size, 16 x 16, which is where the 256 lit pixels in several tests come from.
    struct SSpriteDesc
    {
        int32_t kind = NObject::CGraphicsComponent::GRAPHICS_2D;
        NMath::Vector3 position;
        float width = -1.0f, height = -1.0f;
        NObject::SSpriteFrame frame{0, 0, 16, 16, 0.0f, 1.0f};
        int frames = 1;
        NPlatform::TexturePtr texture;
        std::string textureName;
        std::uint32_t colour = 0xFFFFFFFF;
        std::int32_t end = NObject::ANIMATION_LOOP;
        bool transparent = false;
    };

    // A registered sprite object; it reaches the render lists at the next purge.
    NObject::CGameObject* MakeSprite(const SSpriteDesc& d)
    {
        auto object = std::make_unique<NObject::CGameObject>();
        object->SetName("sprite");
        NObject::TransformComponent transform;
        transform.SetPosition(d.position);
        object->SetComponent(transform.Clone());
        NObject::SSpriteAnimationDescription description;
        description.TextureName = d.textureName;
        description.Color = d.colour;
        description.EndAction = d.end;
        description.Frames.assign(std::size_t(d.frames), d.frame);
        CSpriteComponent::AnimationMap animations;
        animations["Idle"] = std::make_unique<NObject::SpriteAnimation>();
        animations["Idle"]->Assign(description, "Idle");
        CSpriteComponent sprite;
        // This has to come before the texture is set below, because a new sprite has no current
        // animation to set it on.
        sprite.CopyAnimations(animations);
        sprite.GraphicsKind = d.kind;
        sprite.Visible = true;
        sprite.Width = d.width;
        sprite.Height = d.height;
        sprite.Transparent = d.transparent;
        if (d.texture)
        {
            sprite.GetCurrentAnimation()->Texture = d.texture;
        }
        object->SetComponent(sprite.Clone());
        // The clone looked the texture up by name again; give it the test's own.
        if (d.texture)
        {
            CSpriteComponent::Of(*object)->GetCurrentAnimation()->Texture = d.texture;
        }
        // The counter gives each sprite of a test its own id, set before the factory takes the
        // object over. The factory owns the object from then on; the pointer returned is only for
        // the test to reach it.
        object->SetId(m_NextId++);
        return m_Factory->RegisterObject(std::move(object));
    }

    // Pixels inside [x0, x1) x [y0, y1) that are not black.
    int Lit(int x0, int y0, int x1, int y1)
    {
        // The buffer is read once per call, and the rectangle is cut to its bounds so that no
        // pixel outside it is asked for. The right and bottom edges are exclusive: (10, 10, 26,
        // 26) covers 16 x 16 pixels.
        const KovTest::SBackBuffer buffer(Device());
        int lit = 0;
        for (int y = std::max(0, y0); y < std::min(buffer.height, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(buffer.width, x1); ++x)
            {
                lit += !IsBlack(buffer.Pixel(x, y));
            }
        }
        return lit;
    }
};
} // namespace

TEST_F(SpritePassTest, A2DSpriteIsDrawnAtItsSizeWithItsTopLeftAtThePosition)
{
    // Width 64 and Height 32 of the frame (32, 0, 64, 16): scale 2 by 2.
    SSpriteDesc scaled;
    scaled.position = {20, 30, 0};
    scaled.width = 64;
    scaled.height = 32;
    scaled.frame = {32, 0, 64, 16, 0.0f, 1.0f};
    scaled.texture = Solid(64, 16);
    scaled.colour = 0xFFFF0000;
    MakeSprite(scaled);
    // Width 0: the frame's own size, 32 x 16.
    SSpriteDesc natural = scaled;
    natural.position = {100, 80, 0};
    natural.width = 0;
    natural.colour = 0xFF00FF00;
    MakeSprite(natural);
    Frame();

    // 2048 + 512 = 2560 over the whole buffer. Together with the counts for each rectangle this
    // shows that nothing is lit outside the two.
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 64 * 32 + 32 * 16);
    EXPECT_EQ(Lit(20, 30, 84, 62), 64 * 32);
    EXPECT_TRUE(IsColour(Pixel(21, 31), 255, 0, 0));
    EXPECT_TRUE(IsColour(Pixel(83, 61), 255, 0, 0));
    EXPECT_EQ(Lit(100, 80, 132, 96), 32 * 16);
    EXPECT_TRUE(IsColour(Pixel(131, 95), 0, 255, 0));
    EXPECT_EQ(m_Log.ErrorCount(), 0);
}

TEST_F(SpritePassTest, LaterSpritesOfTheListAreDrawnOverEarlierOnes)
{
    SSpriteDesc first;
    first.position = {40, 40, 0};
    first.texture = Solid(16, 16);
    first.colour = 0xFFFF0000;
    MakeSprite(first);
    SSpriteDesc second = first;
    second.position = {48, 48, 0};
    second.texture = Solid(16, 16); // another texture: the batch flushes between them
    second.colour = 0xFF0000FF;
    MakeSprite(second);
    Frame();
    // The squares cover 40 to 56 and 48 to 64 on both axes. (44, 44) lies in the first alone, (60,
    // 60) in the second alone, and (52, 52) in both, so blue there proves the order.
    EXPECT_TRUE(IsColour(Pixel(44, 44), 255, 0, 0));
    EXPECT_TRUE(IsColour(Pixel(52, 52), 0, 0, 255));
    EXPECT_TRUE(IsColour(Pixel(60, 60), 0, 0, 255));
}

TEST_F(SpritePassTest, AnEndingThatHidesTheSpriteHidesItUntilShownAgain)
{
    SSpriteDesc desc;
    desc.position = {10, 10, 0};
    desc.texture = Solid(16, 16);
    desc.frame.Duration = 0.1f;
    desc.end = NObject::ANIMATION_INVISIBLE;
    NObject::CGameObject* object = MakeSprite(desc);
    CSpriteComponent* sprite = CSpriteComponent::Of(*object);
    // Every Frame adds this much to the animation. One step of 0.06 s stays under the 0.1 s
    // duration and the second, at 0.12 s, passes it.
    g_FrameDelta = 0.06f;
    Frame();
    EXPECT_EQ(Lit(10, 10, 26, 26), 256);
    Frame(); // 0.12 s: over
    // The animation is advanced before the sprite is drawn, so the frame in which it ends already
    // shows nothing.
    EXPECT_FALSE(sprite->Visible);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0);
    Frame();
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0);
    sprite->Visible = true;
    Frame();
    // This also needs the clock to rest while the sprite is hidden. Had the hidden frame counted,
    // this one would reach 0.12 s and hide the sprite again.
    EXPECT_EQ(Lit(10, 10, 26, 26), 256);
}

TEST_F(SpritePassTest, ASpriteWithoutItsTextureIsLoggedEachFrameAndSkipped)
{
    SSpriteDesc missing;
    missing.textureName = "no_such_texture.png";
    MakeSprite(missing);
    SSpriteDesc present;
    present.position = {50, 50, 0};
    present.texture = Solid(16, 16);
    MakeSprite(present);
    Frame();
    Frame();
    // Two frames, one message in each. The sprite registered after the faulty one is still drawn,
    // so a missing texture does not end the pass.
    EXPECT_EQ(m_Log.ErrorCount("Texture for sprite Not Found"), 2);
    EXPECT_EQ(Lit(50, 50, 66, 66), 256);
}

// BillboardCorners takes a short way to the clip-space corners; here it is held against the full
// matrix chain for 27 combinations of yaw, pitch and roll.
TEST(BillboardQuadTest, CornersMatchTheFullWorldTransformForAnyCameraTurn)
{
    const NMath::Matrix projection = NMath::PerspectiveFovLH(0.8f, 1.5f, 1.6f, 1350.0f);
    const float fw = 64.0f, fh = 32.0f, width = 2.0f, height = 1.0f; // texels, world units
    const NMath::Vector3 position(3.0f, -1.0f, 12.0f);
    for (float yaw : {0.0f, 0.7f, -2.5f})
    {
        for (float pitch : {0.0f, 0.4f, -1.2f})
        {
            for (float angle : {0.0f, 0.3f, 2.0f})
            {
                // The view is the inverse of the camera's own transform: turn first, then move to
                // (1, 2, 3). Multiply applies its left matrix first.
                const NMath::Matrix view = NMath::InverseOrIdentity(NMath::Multiply(
                    NMath::RotationYawPitchRoll(yaw, pitch, 0.0f), NMath::Translation(1, 2, 3)));
                // The transpose of a rotation is its inverse, so this turns the quad to face the
                // camera. The view's translation, in its last row, lands in the last column here
                // and has to be zeroed, or it would disturb w.
                NMath::Matrix b = NMath::Transpose(view);
                b.m[0][3] = b.m[1][3] = b.m[2][3] = 0.0f;
                // Step by step: centre the 64 x 32 texel quad on the origin, scale it to world
                // units (2 / 64 and -1 / 32, negative because texel rows run down while world y
                // runs up), roll it, face it to the camera and move it into place.
                const NMath::Matrix world = NMath::Multiply(
                    NMath::Multiply(NMath::Multiply(NMath::Translation(-fw / 2, -fh / 2, 0),
                                                    NMath::Scaling(width / fw, -height / fh, 1)),
                                    NMath::Multiply(NMath::RotationZ(angle), b)),
                    NMath::Translation(position));
                const NMath::Matrix toClip =
                    NMath::Multiply(NMath::Multiply(world, view), projection);
                NMath::Vector4 origin, dx, dy;
                NGraphics::BillboardCorners(
                    NGraphics::MakeBillboardAxes(view, NMath::Multiply(view, projection)), width,
                    height, angle, position, origin, dx, dy);
                const NMath::Vector4 expected[] = {
                    NMath::Transform(NMath::Vector3(0, 0, 0), toClip),
                    NMath::Transform(NMath::Vector3(fw, 0, 0), toClip),
                    NMath::Transform(NMath::Vector3(0, fh, 0), toClip)};
                // The function returns one corner and two edge vectors. Adding them is valid
                // because clip coordinates are linear until the division by w; after that division
                // the sums would no longer give the corners.
                const NMath::Vector4 got[] = {origin, origin + dx, origin + dy};
                for (int i = 0; i < 3; ++i)
                {
                    EXPECT_NEAR(got[i].x, expected[i].x, 1e-4f) << yaw << " " << pitch << " " << i;
                    EXPECT_NEAR(got[i].y, expected[i].y, 1e-4f) << yaw << " " << pitch << " " << i;
                    EXPECT_NEAR(got[i].z, expected[i].z, 1e-3f) << yaw << " " << pitch << " " << i;
                    EXPECT_NEAR(got[i].w, expected[i].w, 1e-4f) << yaw << " " << pitch << " " << i;
                }
                // In the world the quad is 2 x 1 and faces the camera.
                const NMath::Vector3 c0 = NMath::TransformCoord(NMath::Vector3(0, 0, 0), world);
                const NMath::Vector3 c1 = NMath::TransformCoord(NMath::Vector3(fw, 0, 0), world);
                const NMath::Vector3 c2 = NMath::TransformCoord(NMath::Vector3(0, fh, 0), world);
                // The view's third column is the camera's look direction in world space. Both
                // edges being perpendicular to it means that the quad lies parallel to the screen,
                // whatever the roll.
                const NMath::Vector3 look(view.m[0][2], view.m[1][2], view.m[2][2]);
                EXPECT_NEAR(NMath::Length(c1 - c0), width, 1e-4f);
                EXPECT_NEAR(NMath::Length(c2 - c0), height, 1e-4f);
                EXPECT_NEAR(NMath::Dot(c1 - c0, look), 0.0f, 1e-4f);
                EXPECT_NEAR(NMath::Dot(c2 - c0, look), 0.0f, 1e-4f);
            }
        }
    }
}

TEST_F(SpritePassTest, ABillboardCoversItsWorldSizeCentredOnItsPosition)
{
    // The camera at the origin looking along +z; a 4 x 2 billboard 20 units ahead.
    SSpriteDesc desc;
    desc.kind = NObject::CGraphicsComponent::GRAPHICS_BILLBOARD;
    desc.position = {0, 0, 20};
    desc.width = 4;
    desc.height = 2;
    desc.texture = Solid(16, 16);
    desc.colour = 0xFF00FF00;
    desc.transparent = true;
    NObject::CGameObject* object = MakeSprite(desc);
    Frame();
    // The Transparent flag chooses the list, so the sprite must be in this one and not in the
    // opaque one as well.
    EXPECT_EQ(m_Graphics->ListBillboardTransparent.size(), 1u);
    EXPECT_TRUE(m_Graphics->ListBillboardOpaque.empty());
    const NMath::Matrix toScreen =
        NMath::Multiply(m_Graphics->GetCamera().View, m_Graphics->GetProjection());
    // Normalised coordinates run from -1 to 1 with y up, pixels from 0 with y down. So (0, 0)
    // becomes the middle of the buffer and (-1, 1) its top left corner.
    const auto project = [&](const NMath::Vector3& p)
    {
        const NMath::Vector3 ndc = NMath::TransformCoord(p, toScreen);
        return NMath::Vector2((ndc.x + 1.0f) * 0.5f * kWidth, (1.0f - ndc.y) * 0.5f * kHeight);
    };
    const NMath::Vector2 topLeft = project({-2, 1, 20}), bottomRight = project({2, -1, 20});
    const int expected =
        int(std::lround(bottomRight.x - topLeft.x) * std::lround(bottomRight.y - topLeft.y));
    // The tenth allowed here covers edge pixels that the rasteriser counts differently from the
    // rounded corners. The samples below pin the place down, two pixels inside and two outside
    // opposite corners.
    EXPECT_NEAR(Lit(0, 0, kWidth, kHeight), expected, expected / 10);
    EXPECT_TRUE(IsColour(Pixel(int(topLeft.x) + 2, int(topLeft.y) + 2), 0, 255, 0));
    EXPECT_TRUE(IsColour(Pixel(int(bottomRight.x) - 2, int(bottomRight.y) - 2), 0, 255, 0));
    EXPECT_TRUE(IsBlack(Pixel(int(topLeft.x) - 2, int(topLeft.y) + 2)));
    EXPECT_TRUE(IsBlack(Pixel(int(bottomRight.x) - 2, int(bottomRight.y) + 2)));
    // Behind the camera nothing shows.
    object->Get<NObject::TransformComponent>()->SetPosition({0, 0, -20});
    Frame();
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0);
}

TEST_F(SpritePassTest, HudSplatsAreSizedByTheScreenHeightAndStayCentred)
{
    NGraphics::SScreenSplat sized;
    sized.Textures.push_back(Solid(16, 16));
    sized.Centre = {80, 60, 0};
    sized.WidthFraction = 0.5f;   // 60 pixels of the 120-pixel-high buffer
    sized.HeightFraction = 0.25f; // 30
    sized.Color = {1, 0, 0, 1};
    // The list holds pointers and the graphics object is given the list's address, so later
    // changes to the splat or the list show in the next frame without another SetHudSplats.
    NGraphics::ScreenSplatList splats{&sized};
    m_Graphics->SetHudSplats(&splats);
    g_Settings.uScreenHeight = kHeight;
    Frame();
    // Both fractions are taken of the height: 0.5 x 120 = 60 wide and 0.25 x 120 = 30 high. Around
    // the centre (80, 60) that gives 50 to 110 across and 45 to 75 down.
    EXPECT_EQ(Lit(50, 45, 110, 75), 60 * 30);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 60 * 30);
    EXPECT_TRUE(IsColour(Pixel(51, 46), 255, 0, 0));

    // A quarter turn about the splat's point: 30 wide, 60 high, still centred on it.
    sized.Rotation = 1.5707964f;
    Frame();
    // The rotated edges need not fall exactly on pixel borders; the slack of 60 is one column of
    // the turned splat.
    EXPECT_NEAR(Lit(65, 30, 95, 90), 30 * 60, 60);
    EXPECT_NEAR(Lit(0, 0, kWidth, kHeight), 30 * 60, 60);

    // The natural size keeps the texture's whatever the fractions; a missing texture in the
    // list is logged, once a frame, and the others are drawn.
    NGraphics::SScreenSplat natural;
    natural.Textures = {nullptr, Solid(16, 16)};
    natural.Centre = {20, 20, 0};
    natural.WidthFraction = 0.9f;
    natural.NaturalSize = true;
    natural.Color = {0, 0, 1, 1};
    splats = {&natural};
    Frame();
    Frame();
    // 16 pixels around the centre (20, 20) reach from 12 to 28. Had the fraction of 0.9 been used,
    // the splat would be 108 pixels wide.
    EXPECT_EQ(Lit(12, 12, 28, 28), 256);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 256);
    EXPECT_EQ(m_Log.ErrorCount("Splat texture not found for a HUD splat"), 2);
    // The list is a local of this test, so the pointer to it must be taken back before it goes out
    // of scope.
    m_Graphics->SetHudSplats(nullptr);
}

TEST_F(SpritePassTest, UISpritesDrawThroughTheBatchTheCallerBegan)
{
    SSpriteDesc desc;
    desc.kind = NObject::CGraphicsComponent::GRAPHICS_UI;
    desc.position = {30, 20, 0};
    desc.width = 40;
    desc.height = 10;
    desc.texture = Solid(16, 16);
    NObject::CGameObject* object = MakeSprite(desc);
    Frame(); // the UI list is kept, but nothing draws from it
    EXPECT_EQ(m_Graphics->ListUI.size(), 1u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0);

    NPlatform::CRenderDevice& device = Device();
    // This drawing happens outside Frame, so the test clears the target and opens the scene
    // itself. The batch must be begun inside the scene and ended before EndScene.
    device.Clear(NPlatform::kClearTarget, 0xFF000000, 1.0f, 0);
    device.BeginScene();
    ASSERT_TRUE(m_Graphics->BeginUISprite());
    m_Graphics->DrawUISprite(object, m_Graphics->GetUISprite());
    m_Graphics->DrawUISprite(nullptr, m_Graphics->GetUISprite());
    m_Graphics->GetUISprite()->End();
    device.EndScene();
    // Still 40 x 10 = 400 pixels: the call with a null object added nothing.
    EXPECT_EQ(Lit(30, 20, 70, 30), 400);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 400);
}

TEST_F(SpritePassTest, TheDefinitionElementFillsTheSprite)
{
    const char* xml = R"(<SpriteComponent>
        <GraphicsType>GRAPHICS_BILLBOARD</GraphicsType>
        <IsRenderTarget>false</IsRenderTarget>
        <Animation>
            <AnimationName>Pulse</AnimationName>
            <Texture>particle_bubble.png</Texture>
            <OnEnd>ANIMATION_STOP</OnEnd>
            <Color alpha="300" red="1" green="2" blue="3"/>
            <Frame><Left left="0"/><Top top="1"/><Right right="32"/><Bottom bottom="33"/><Duration time="0.25"/></Frame>
            <Frame><Left left="4"/><Top top="5"/><Right right="6"/><Bottom bottom="7"/><Duration time="0.5"/></Frame>
        </Animation>
        <Animation>
            <AnimationName>Idle</AnimationName>
            <Texture>particle_bubble.png</Texture>
            <OnEnd>SOMETHING_ELSE</OnEnd>
        </Animation>
        <Width value="0.5"/>
        <Transparent/>
    </SpriteComponent>)";
    TiXmlDocument document;
    document.Parse(xml);
    SDefinitionContext context;
    context.Path = "test.xml";
    const NObject::ComponentPtr component =
        m_Factory->GetDefinitionReader().ReadComponent(*document.RootElement(), context);
    // The cast gives null for a component of another type. The pointer is borrowed and lives only
    // as long as component does.
    auto* sprite = dynamic_cast<CSpriteComponent*>(component.get());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetGraphicsType(), NObject::CGraphicsComponent::GRAPHICS_BILLBOARD);
    // The element says nothing of visibility: a sprite read from a definition is shown, while a
    // default-constructed one is hidden.
    EXPECT_TRUE(sprite->Visible);
    EXPECT_TRUE(sprite->Transparent);
    EXPECT_EQ(sprite->Width, 0.5f);
    EXPECT_EQ(sprite->Height, -1.0f);
    ASSERT_EQ(sprite->GetAnimations().size(), 2u);
    // Pulse comes first in the element, but the animations are kept sorted by name, so Idle is
    // current. Its unknown OnEnd value falls back to looping.
    EXPECT_EQ(sprite->GetCurrentAnimation()->GetName(), "Idle");
    EXPECT_EQ(sprite->GetCurrentAnimation()->EndAction, NObject::ANIMATION_LOOP);
    const NObject::SpriteAnimation& pulse = *sprite->GetAnimations().at("Pulse");
    EXPECT_EQ(pulse.EndAction, NObject::ANIMATION_STOP);
    // 300 is 0x12C, of which 0x2C remains, followed by red 1, green 2 and blue 3.
    EXPECT_EQ(pulse.Color, 0x2C010203u); // alpha 300 keeps its low byte
    EXPECT_EQ(pulse.TextureName, "particle_bubble.png");
    EXPECT_GT(pulse.Width, 0.0f); // the image's own size
    EXPECT_EQ(pulse.Width, pulse.Height);
    EXPECT_TRUE(pulse.Texture);
    ASSERT_EQ(pulse.GetFrameCount(), 2u);
    const NObject::SSpriteFrame* frame = pulse.GetCurrentFrame();
    EXPECT_EQ(frame->Left, 0);
    EXPECT_EQ(frame->Top, 1);
    EXPECT_EQ(frame->Right, 32);
    EXPECT_EQ(frame->Bottom, 33);
    EXPECT_EQ(frame->Duration, 0.25f);
    // The unknown OnEnd value and the missing Height are accepted without an error being logged.
    EXPECT_EQ(m_Log.ErrorCount(), 0);

    // Another kind's name gives kind 4; a missing "IsRenderTarget" gives no component.
    document.Clear();
    document.Parse("<SpriteComponent><GraphicsType>GRAPHICS_3D</GraphicsType>"
                   "<IsRenderTarget/></SpriteComponent>");
    const NObject::ComponentPtr other =
        m_Factory->GetDefinitionReader().ReadComponent(*document.RootElement(), context);
    // An empty IsRenderTarget element is enough; only its absence, tried next, makes the reader
    // give up.
    ASSERT_TRUE(other);
    EXPECT_EQ(dynamic_cast<CSpriteComponent*>(other.get())->GetGraphicsType(),
              NObject::CGraphicsComponent::GRAPHICS_NONE);
    // Parse appends to the document, so without this RootElement would still return the element
    // parsed before.
    document.Clear();
    document.Parse("<SpriteComponent><GraphicsType>GRAPHICS_2D</GraphicsType></SpriteComponent>");
    EXPECT_FALSE(m_Factory->GetDefinitionReader().ReadComponent(*document.RootElement(), context));
    EXPECT_TRUE(m_Log.Contains("missing \"IsRenderTarget\""));
}
