// The game's own effect files compile, declare every parameter the scene passes set by
// name, and offer the techniques the material files select; a mesh subset draws through
// them with its faces where the camera sees them.

#include "core/NMath.h"
#include "platform/Mesh.h"
#include "support/DeviceFixture.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace NPlatform;

namespace
{
// Ends with a slash because the tests append bare file names to it.
const std::string kShaders = std::string(KOV_SOURCE_DIR) + "/data/Assets/Shaders/";

struct EffectCase
{
    const char* file;
    const char* technique; // as the material files name it
    // Looked up by exact name only; a parameter's type and value are not checked here.
    std::vector<const char*> parameters;
};

// One row per effect file. When an effect gains, loses or renames a parameter or technique, its
// row has to follow, or the loop below checks the wrong names.
const EffectCase kEffects[] = {
    {"Skybox.fx", "Skybox", {"WorldViewProjection", "World", "DiffuseColor", "Eye", "CubeTexture"}},
    {"CelShader.fx",
     "Cel",
     {"ShadowMapTex", "WorldViewProjection", "World", "View", "Eye", "DiffuseColor", "DiffuseTex",
      "BumpTex", "Lights"}},
    {"ColorCelShader.fx",
     "ColorCel",
     {"WorldViewProjection", "World", "View", "Eye", "DiffuseColor", "DiffuseTex", "BumpTex",
      "Lights"}},
    {"ColorPhong.fx", "Phong", {"WorldViewProjection", "World", "Eye", "DiffuseColor", "Lights"}},
    {"FaceShader.fx",
     "Face",
     {"WorldViewProjection", "World", "Eye", "DiffuseColor", "DiffuseTex", "FaceTex", "Lights"}},
    {"ColorFaceShader.fx",
     "ColorFace",
     {"WorldViewProjection", "World", "DiffuseColor", "FaceTex", "Lights"}},
    {"Player.fx",
     "Player",
     {"WorldViewProjection", "World", "DiffuseColor", "DiffuseTex", "Lights"}},
    {"BlobShader.fx",
     "Blob",
     {"WorldViewProjection", "ViewProjMatrix", "World", "View", "Eye", "time", "randSeed",
      "fRadius", "DiffuseColor", "DiffuseTex", "BumpTex", "Lights"}},
    {"DebugDraw.fx", "Debug", {"WorldViewProjection", "World", "DiffuseColor"}},
    {"NoLight.fx", "NoLight", {"WorldViewProjection", "m_color", "m_texture"}},
    {"NormalDepth.fx", "NormalDepth", {"WorldViewProjection", "View", "World", "objID"}},
    {"PPEdgeDetection.fx", "EdgeDetect", {"Projection", "InputTex", "NormalDepthTex", "TexelSize"}},
    {"Paint.fx",
     "Paint",
     {"BaseTex", "PaintTex", "PaintColor", "WorldViewProjection", "TransformTargetUV"}},
};
} // namespace

TEST_F(DeviceTest, SceneEffectsCompileWithTheirParametersAndTechniques)
{
    for (const EffectCase& c : kEffects)
    {
        std::string errors;
        auto effect = CEffect::CreateFromFile(m_Device, kShaders + c.file, errors);
        // A failed compile ends the whole test here, since the checks below dereference the
        // effect. Those use EXPECT, so one run reports every missing name up to that point.
        ASSERT_TRUE(effect) << c.file << ": " << errors;
        EXPECT_GE(effect->GetTechniqueByName(c.technique), 0) << c.file;
        for (const char* p : c.parameters)
        {
            EXPECT_TRUE(effect->HasParameter(p)) << c.file << " lacks " << p;
        }
    }
}

TEST_F(DeviceTest, MeshSubsetDrawsThroughAnEffect)
{
    std::string errors;
    auto effect = CEffect::CreateFromFile(m_Device, kShaders + "DebugDraw.fx", errors);
    ASSERT_TRUE(effect) << errors;
    auto box = CreateBox(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(box);
    // The eye sits 3 units back on -z, looking along +z. For a unit box centred on the origin the
    // near face is 2.5 away, where half the view height is 2.5 * tan(0.5), about 1.37. The face's
    // half height of 0.5 thus covers the middle of the screen and leaves the corners to the
    // background.
    const NMath::Matrix view = NMath::LookAtLH({0, 0, -3}, {0, 0, 0}, {0, 1, 0});
    const NMath::Matrix proj = NMath::PerspectiveFovLH(1.0f, float(kWidth) / kHeight, 0.1f, 10.f);
    // World is the identity, so view times projection is already the full product.
    effect->SetMatrix("WorldViewProjection", NMath::Multiply(view, proj));
    effect->SetMatrix("World", NMath::Matrix::Identity());
    effect->SetVector("DiffuseColor", {1, 0, 0, 1});
    m_Device.Clear(kClearTarget | kClearZBuffer, 0xFF000000, 1.0f, 0);
    unsigned passes = 0;
    // Begin fills in the pass count, so the loop depends on its success.
    ASSERT_EQ(effect->Begin(&passes), kOk);
    for (unsigned p = 0; p < passes; ++p)
    {
        effect->BeginPass(p);
        EXPECT_EQ(box->DrawSubset(m_Device, 0), kOk);
        EXPECT_EQ(box->DrawSubset(m_Device, 3), kOk); // no such subset: nothing
        effect->EndPass();
    }
    effect->End();
    // Pixel packs red in the top byte, then green, blue and alpha, whereas Clear takes alpha
    // first: 0xFF000000 there reads back as 0x000000FF.
    const std::uint32_t centre = Pixel(kWidth / 2, kHeight / 2);
    // The bound of 0x60 out of 0xFF leaves room for shading to darken the red.
    EXPECT_GT(centre >> 24, 0x60u) << std::hex << centre; // red
    // Bits 8 to 15 are blue.
    EXPECT_EQ((centre >> 8) & 0xFF, 0u);
    EXPECT_EQ(Pixel(0, 0), 0x000000FFu); // black corner (opaque)
}
