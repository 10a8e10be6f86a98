// Material files applied to the effects: subsets in file order with their effect, routing
// name, technique, parameter block and render target; the state carried between subsets;
// statements that fail or come before any effect; the subset lookup.

#include "support/SceneFixture.h"

#include "graphics/Material.h"

using NGraphics::CMaterial;

namespace
{
// Sends material text through the real parser and CMaterial::FromScript on the fixture's renderer,
// then checks the subsets and the logged lines. Shader, technique and render target stay current
// from statement to statement; a begin and end pair records a parameter block and makes a subset
// with the state current at its end. Effects belong to the shader store and are shared, so a block
// left open by one material would reach the next. FromText gives no file name, so tests that look
// for the name in a message call FromScript themselves.
std::unique_ptr<CMaterial> FromText(NGraphics::CGraphics& graphics, const std::string& text)
{
    return CMaterial::FromScript(NGraphics::ParseMaterialText(text), graphics);
}
} // namespace

TEST_F(SceneTest, SubsetsTakeTheStateOfTheStatementsBeforeTheirEnd)
{
    auto material = FromText(*m_Graphics, R"(
        // two subsets share one shader and technique line
        shader CelShader.fx
        technique Cel
        begin
        float BumpScale 0.5
        end
        begin
        float4 DiffuseColor <1,0,0,1>
        end
        rendertarget Reflection
        shader ColorPhong.fx
        begin
        technique Phong
        float3 DiffuseColor <0,1,0>
        end
        rendertarget NULL
        begin
        float4x4 World <1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1>
        end
    )");
    // Has to stop the test on a wrong count: GetSubset answers an index past the end with the last
    // subset, so the lookups below would not show that one is missing.
    ASSERT_EQ(material->GetSubsetCount(), 4u);
    NPlatform::CEffect* cel = Shaders().GetEffect("CelShader.fx");
    NPlatform::CEffect* phong = Shaders().GetEffect("ColorPhong.fx");
    const auto* s0 = material->GetSubset(0);
    const auto* s1 = material->GetSubset(1);
    const auto* s2 = material->GetSubset(2);
    const auto* s3 = material->GetSubset(3);
    EXPECT_EQ(s0->Effect, cel);
    EXPECT_EQ(s0->ShaderFile, "CelShader.fx");
    EXPECT_EQ(s0->Technique, cel->GetTechniqueByName("Cel"));
    EXPECT_EQ(s1->Effect, cel);
    EXPECT_EQ(s1->Technique, s0->Technique);
    // Same effect and technique, but each begin records a block of its own, so the BumpScale of
    // the first subset and the DiffuseColor of the second stay apart.
    EXPECT_NE(s1->Block, s0->Block);
    EXPECT_EQ(s0->RenderTarget, nullptr);
    EXPECT_EQ(s2->Effect, phong);
    EXPECT_EQ(s2->ShaderFile, "ColorPhong.fx");
    EXPECT_EQ(s2->Technique, phong->GetTechniqueByName("Phong"));
    // A name already in use returns the existing target, so equality shows that the subset holds
    // the renderer's shared "Reflection" and not a private copy.
    EXPECT_EQ(s2->RenderTarget,
              m_Graphics->GetRenderTarget("Reflection", NPlatform::TextureFormat::A8R8G8B8));
    EXPECT_TRUE(s2->RenderTarget);
    EXPECT_EQ(s3->RenderTarget, nullptr); // "NULL": the current target again
    // The last subset names neither shader nor technique; both carry over from the one before,
    // across the rendertarget line.
    EXPECT_EQ(s3->Technique, s2->Technique);
    for (const auto* s : {s0, s1, s2, s3})
    {
        // A block is applied through the effect that recorded it.
        EXPECT_EQ(s->Effect->ApplyParameterBlock(s->Block), NPlatform::kOk);
    }
    EXPECT_EQ(m_Log.Count("Material:"), 0);
    // Past the end: the last subset.
    EXPECT_EQ(material->GetSubset(5), s3);
}

TEST_F(SceneTest, FailedStatementsAreLoggedAndReadingGoesOn)
{
    struct Case
    {
        const char* text;
        const char* logged;
        std::size_t subsets;
    };
    // Each row has one bad statement and still yields its subset. In "begin begin end" the second
    // begin is refused because a block is already open, and the single end closes the first, which
    // leaves one subset.
    const Case cases[] = {
        {"shader CelShader.fx begin technique Nope end", "Material: Unable to set technique", 1},
        {"shader CelShader.fx begin float NoSuch 1 end", "Material: Unable to set float constant",
         1},
        {"shader CelShader.fx begin float4 NoSuch <1,2,3,4> end",
         "Material: Unable to set float constant", 1},
        {"shader CelShader.fx begin texture NoSuch wall.png end", "Material: Unable to set texture",
         1},
        {"shader CelShader.fx begin texture DiffuseTex missing.png end",
         "Material: Unable to set texture", 1},
        {"shader CelShader.fx begin rttexture NoSuch Mirror end",
         "CMaterial: Unable to set rttexture constant", 1},
        {"shader CelShader.fx begin begin end", "Material: Unable to begin parameter block", 1},
        {"shader CelShader.fx bogus begin end", "Material: Unknown token", 1},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each row, since several rows expect the same message and a shared
        // count would add up.
        LogCapture log;
        auto material = FromText(*m_Graphics, c.text);
        EXPECT_EQ(log.Count(c.logged), 1) << c.text;
        EXPECT_EQ(material->GetSubsetCount(), c.subsets) << c.text;
    }
}

TEST_F(SceneTest, StatementsBeforeAnyShaderAreIgnored)
{
    // Without an effect there is nothing to record into, so even the begin and end pair makes no
    // subset.
    auto material =
        FromText(*m_Graphics, "begin technique Cel float BumpScale 2 float3 X <1,2,3> end");
    EXPECT_EQ(material->GetSubsetCount(), 0u);
    EXPECT_EQ(material->GetSubset(0), nullptr);
    EXPECT_EQ(m_Log.Count("Material: No loaded subsets"), 1);
    // These statements are passed over silently, unlike the failed ones that have an effect to
    // try.
    EXPECT_EQ(m_Log.Count("Unable to set"), 0);
    // A shader that does not compile leaves no effect either.
    auto broken = FromText(*m_Graphics, "shader NoSuch.fx begin technique Cel end");
    EXPECT_EQ(broken->GetSubsetCount(), 0u);
}

TEST_F(SceneTest, AMissingMaterialFileHasNoSubsets)
{
    NGraphics::CMaterial* material = m_Graphics->GetMaterial("gone.txt");
    // A missing file still gives a material object, so callers must be ready for a null subset and
    // not only for a null material.
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetSubsetCount(), 0u);
    EXPECT_EQ(m_Log.Count("Material: Unable to open file"), 1);
    EXPECT_EQ(material->GetSubset(0), nullptr);
    EXPECT_EQ(m_Log.Count("Material: No loaded subsets"), 1);
}

TEST_F(SceneTest, AMaterialsOwnPaintTargetsGoWithIt)
{
    auto material = FromText(*m_Graphics, "shader CelShader.fx begin texture DiffuseTex "
                                          "wall.png end");
    // The single texture statement makes one paint target, listed with the renderer but tied to
    // the life of the material.
    ASSERT_EQ(m_Graphics->GetPaintTargets().size(), 1u);
    // Copied out now, because the subset that holds the handle is gone after the reset. The effect
    // outlives the material and can still be asked about it.
    const NPlatform::ParameterBlock block = material->GetSubset(0)->Block;
    NPlatform::CEffect* cel = Shaders().GetEffect("CelShader.fx");
    material.reset();
    EXPECT_TRUE(m_Graphics->GetPaintTargets().empty());
    // Its parameter block was deleted from the effect.
    EXPECT_EQ(cel->ApplyParameterBlock(block), NPlatform::kErrInvalidCall);
}

TEST_F(SceneTest, ABeginWithoutEndIsClosedAndLoggedWithTheFile)
{
    // Left open, the effect would record every later draw's parameters into the block, and
    // the next material's "begin" on it would fail.
    LogCapture log;
    auto open =
        CMaterial::FromScript(NGraphics::ParseMaterialText(
                                  "shader CelShader.fx\ntechnique Cel\nbegin\nfloat BumpScale 2\n"),
                              *m_Graphics, "Open.txt");
    // The open block is closed at the end of the text and kept as a subset, not thrown away.
    EXPECT_EQ(open->GetSubsetCount(), 1u);
    EXPECT_EQ(
        log.Count("Material Open.txt: \"begin\" on line 3 has no \"end\" at the end of the file"),
        1);
    // Uses the same effect again: its begin can succeed only if the block above was really closed.
    auto next = FromText(*m_Graphics, "shader CelShader.fx begin technique Cel end");
    EXPECT_EQ(next->GetSubsetCount(), 1u);
    EXPECT_EQ(log.Count("Unable to begin parameter block"), 0);

    // A new "shader" closes the block of the one before.
    log.Clear();
    auto two =
        CMaterial::FromScript(NGraphics::ParseMaterialText(
                                  "shader CelShader.fx\nbegin\nshader ColorPhong.fx\nbegin\nend\n"),
                              *m_Graphics, "Two.txt");
    ASSERT_EQ(two->GetSubsetCount(), 2u);
    EXPECT_EQ(two->GetSubset(0)->Effect, Shaders().GetEffect("CelShader.fx"));
    EXPECT_EQ(two->GetSubset(1)->Effect, Shaders().GetEffect("ColorPhong.fx"));
    EXPECT_EQ(log.Count("\"begin\" on line 2 has no \"end\" before the next \"shader\" (line 3)"),
              1);
}

TEST_F(SceneTest, AMaterialMakesNoMoreThanItsShareOfRenderTargets)
{
    // 400 named targets asked for 1.8 GB; a material makes eight at most and says so once.
    std::string text = "shader CelShader.fx\n";
    for (int i = 0; i < 400; ++i)
    {
        text += "rendertarget Many" + std::to_string(i) + "\nbegin\nend\n";
    }
    // One more subset reads a target that was made and one that was refused; the refused one must
    // not bring a second message about the limit.
    text += "begin\nrttexture Mirror Many0\nrttexture Mirror Many399\nend\n";
    LogCapture log;
    auto material =
        CMaterial::FromScript(NGraphics::ParseMaterialText(text), *m_Graphics, "Many.txt");
    int made = 0;
    for (int i = 0; i < 400; ++i)
    {
        // Has only asks. GetRenderTarget would make the missing targets and spoil the count.
        made += m_Graphics->GetRenderTargets().Has("Many" + std::to_string(i));
    }
    EXPECT_EQ(made, int(CMaterial::kMaxRenderTargets));
    EXPECT_EQ(log.Count("Material Many.txt: more than 8 render targets; \"Many8\" on line 26 and "
                        "every further one are not made"),
              1);
    EXPECT_EQ(log.ErrorCount("more than 8 render targets"), 1);
    // Subset i goes with target i, so index 7 is the last with a target of its own. Later subsets
    // are kept, with a null target as after "rendertarget NULL".
    EXPECT_EQ(material->GetSubset(8)->RenderTarget, nullptr);
    EXPECT_NE(material->GetSubset(7)->RenderTarget, nullptr);
}
