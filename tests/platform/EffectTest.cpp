// The effect format and runtime: parse and compile errors as text, typed setters by name,
// techniques, parameter blocks.

#include "support/DeviceFixture.h"

using namespace NPlatform;

namespace
{
// Each parameter is read by one of the programs, because a GLSL compiler may drop a uniform that
// nothing uses. Lights is read at index 4, its last element, which keeps all five in use. The two
// techniques differ in their pass count, one against two, so a test can tell which of them is
// selected.
const char* kEffect = R"(
// parameters of every type
parameter float Scale = 2;
parameter float2 Offset;
parameter float3 Tint = 1 0.5 0;
parameter float4 Lights[5];
parameter float TexelSize[2];
parameter int objID;
parameter float4x4 WorldViewProjection;
parameter texture2D DiffuseTex;
parameter textureCube CubeTexture;
common <<<
vec4 Shade(vec4 c) { return c * Scale; }
>>>
vertex VS <<<
void main() { gl_Position = inPosition * WorldViewProjection + vec4(Offset, 0.0, 0.0); }
>>>
fragment FS <<<
void main()
{
    FragColor = Shade(texture(DiffuseTex, vec2(TexelSize[0], TexelSize[1]))) + Lights[4] +
                texture(CubeTexture, vec3(1.0, 0.0, 0.0)) + vec4(Tint, float(objID));
}
>>>
technique First { pass A { vertex = VS; fragment = FS; } }
technique Second
{
    pass A { vertex = VS; fragment = FS; ZWriteEnable = FALSE; }
    pass B { vertex = VS; fragment = FS; sampler DiffuseTex { Filter = POINT; AddressU = CLAMP; } }
}
)";
} // namespace

TEST_F(DeviceTest, TechniquesByNameAndIndex)
{
    auto effect = Compile(kEffect);
    // ASSERT rather than EXPECT: the lines below dereference the effect, so the test has to stop
    // here if it did not compile.
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetTechniqueByName("Second"), 1);
    EXPECT_EQ(effect->GetTechniqueByName("Missing"), -1);
    EXPECT_EQ(effect->GetTechnique(0), 0);
    // The text declares two techniques, so index 2 is the first one past the end; it gives -1, the
    // same answer as an unknown name.
    EXPECT_EQ(effect->GetTechnique(2), -1);
    ASSERT_EQ(effect->SetTechnique(1), kOk);
    unsigned passes = 0;
    ASSERT_EQ(effect->Begin(&passes), kOk);
    EXPECT_EQ(passes, 2u);
    // Second has passes 0 and 1, so 2 is out of range. The refusal leaves the effect begun: pass 1
    // can still be started without another Begin.
    EXPECT_EQ(effect->BeginPass(2), kErrInvalidCall);
    EXPECT_EQ(effect->BeginPass(1), kOk);
    EXPECT_EQ(effect->EndPass(), kOk);
    EXPECT_EQ(effect->End(), kOk);
}

// Two failures are kept apart: a name the effect does not have gives kErrNotFound, while a known
// name of the wrong type gives kErrInvalidCall.
TEST_F(DeviceTest, SettersCheckNamesAndTypes)
{
    auto effect = Compile(kEffect);
    ASSERT_TRUE(effect);
    const float two[2] = {0.5f, 0.25f};
    const NMath::Vector4 lights[5] = {};
    TexturePtr flat = m_Device.CreateTexture(4, 4, 1, TextureFormat::A8R8G8B8, false);
    EXPECT_EQ(effect->SetFloat("Scale", 1.0f), kOk);
    EXPECT_EQ(effect->SetFloat("Nope", 1.0f), kErrNotFound);
    EXPECT_EQ(effect->SetFloatArray("TexelSize", two, 2), kOk);
    // Tint is a float3 and gets two floats here: an array shorter than the parameter is accepted.
    EXPECT_EQ(effect->SetFloatArray("Tint", two, 2), kOk);
    EXPECT_EQ(effect->SetInt("objID", 3), kOk);
    EXPECT_EQ(effect->SetVectorArray("Lights", lights, 5), kOk);
    EXPECT_EQ(effect->SetMatrix("WorldViewProjection", NMath::Matrix()), kOk);
    EXPECT_EQ(effect->SetMatrix("Scale", NMath::Matrix()), kErrInvalidCall);
    EXPECT_EQ(effect->SetTexture("DiffuseTex", flat), kOk);
    // The texture was made as a 2D one, so the cube parameter refuses it although both are
    // textures.
    EXPECT_EQ(effect->SetTexture("CubeTexture", flat), kErrInvalidCall);
    EXPECT_EQ(effect->SetTexture("Scale", flat), kErrInvalidCall);
    EXPECT_EQ(effect->SetVector("DiffuseTex", {}), kErrInvalidCall);
}

TEST_F(DeviceTest, ParameterBlocksReplayWhatTheyRecorded)
{
    // The vertex program passes positions straight through, so the quad needs no matrix. With
    // culling off its winding does not matter, and with depth testing off the second quad, drawn
    // at the same depth as the first, cannot be rejected.
    auto effect = Compile(R"(
parameter float4 Color;
vertex VS <<< void main() { gl_Position = inPosition; } >>>
fragment FS <<< void main() { FragColor = Color; } >>>
technique T { pass P { vertex = VS; fragment = FS; CullMode = NONE; ZEnable = FALSE; } }
)");
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->BeginParameterBlock(), kOk);
    effect->SetVector("Color", {0, 1, 0, 1});
    const ParameterBlock green = effect->EndParameterBlock();
    ASSERT_NE(green, 0);
    // Red is set after the recording has ended, so it is not part of the block. It also makes sure
    // that green in the second draw can come only from applying the block.
    effect->SetVector("Color", {1, 0, 0, 1});

    const CVertexDeclaration declaration({{0, VertexElementType::Float3, VertexUsage::Position}});
    // The corners span -1 to 1 on x and y, which fills the viewport, so any pixel inside it would
    // do for the checks. One vertex is three floats, and sizeof(quad[0]) gives that stride of 12
    // bytes.
    const float quad[4][3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    // Draws with whatever values the effect holds at the time of the call, so the same lambda
    // shows the colour before and after the block is applied. The technique has a single pass, so
    // the count from Begin is not looked at.
    const auto draw = [&]
    {
        unsigned passes = 0;
        effect->Begin(&passes);
        effect->BeginPass(0);
        m_Device.SetVertexDeclaration(&declaration);
        m_Device.DrawQuadsUP(1, quad, sizeof(quad[0]));
        effect->EndPass();
        effect->End();
    };
    draw();
    // Pixel packs red in the top byte and alpha in the lowest: {1, 0, 0, 1} reads back as
    // 0xFF0000FF.
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
    ASSERT_EQ(effect->ApplyParameterBlock(green), kOk);
    draw();
    EXPECT_EQ(Pixel(10, 10), 0x00FF00FFu);
    EXPECT_EQ(effect->DeleteParameterBlock(green), kOk);
    // Once deleted, the handle is refused instead of replaying the old values.
    EXPECT_EQ(effect->ApplyParameterBlock(green), kErrInvalidCall);
}

TEST_F(DeviceTest, ErrorsComeBackAsTextWithLines)
{
    struct Case
    {
        const char* text;
        // Only a part of the message: the loop searches for it, so text before or after it does
        // not matter.
        const char* expected;
    };
    // Lines count from 1 within each text: in the second case the repeated A stands after one
    // newline, hence test.fx(2). The order matters too, since the check after the loop picks the
    // undefinedThing case by its index, 4; a case inserted before it would shift that.
    const Case cases[] = {
        {"parameter float3x2 M;\ntechnique T { pass P { vertex = V; fragment = F; } }",
         "test.fx(1): unknown parameter type"},
        {"parameter float A;\nparameter float A;", "test.fx(2): parameter 'A' declared twice"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<< void main() { FragColor = vec4(1); } >>>\n"
         "technique T { pass P { vertex = V; fragment = F; Fog = TRUE; } }",
         "test.fx(3): unknown render state 'Fog'"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "technique T { pass P { vertex = V; fragment = Missing; } }",
         "no fragment program Missing"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<<\nvoid main()\n{\n    FragColor = undefinedThing;\n}\n>>>\n"
         "technique T { pass P { vertex = V; fragment = F; } }",
         "fragment program"},
        {"vertex V <<< void main() {}", "unterminated <<< block"},
        // A state's number must be one of the values it takes.
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<< void main() { FragColor = vec4(1); } >>>\n"
         "technique T { pass P { vertex = V; fragment = F; ZFunc = 77; } }",
         "test.fx(3): bad value '77' for ZFunc"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<< void main() { FragColor = vec4(1); } >>>\n"
         "technique T { pass P { vertex = V; fragment = F; CullMode = -1; } }",
         "bad value '-1' for CullMode"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<< void main() { FragColor = vec4(1); } >>>\n"
         "technique T { pass P { vertex = V; fragment = F; ZEnable = 2.5; } }",
         "bad value '2.5' for ZEnable"},
        {"vertex V <<< void main() { gl_Position = inPosition; } >>>\n"
         "fragment F <<< void main() { FragColor = vec4(1); } >>>\n"
         "technique T { pass P { vertex = V; fragment = F; AlphaRef = 300; } }",
         "bad value '300' for AlphaRef"},
        {"// nothing", "no technique"},
    };
    for (const Case& c : cases)
    {
        std::string errors;
        auto effect = CEffect::CreateFromText(m_Device, c.text, "test.fx", errors);
        EXPECT_FALSE(effect);
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
    // The compiler's message names the line in the file (the undefined name is on line 5).
    std::string errors;
    CEffect::CreateFromText(m_Device, cases[4].text, "test.fx", errors);
    EXPECT_NE(errors.find("5"), std::string::npos) << errors;
}

TEST_F(DeviceTest, TheShippedDebugEffectCompiles)
{
    std::string errors;
    // The path starts from the source directory given at build time, so the test does not depend
    // on the directory it is run from.
    auto effect = CEffect::CreateFromFile(
        m_Device, std::string(KOV_SOURCE_DIR) + "/data/Assets/Shaders/DebugDraw.fx", errors);
    ASSERT_TRUE(effect) << errors;
    EXPECT_EQ(effect->GetTechnique(0), 0);
    // Setters by name report an unknown parameter only through their result, so a renamed one is
    // easily missed by a caller; these checks catch it here.
    EXPECT_TRUE(effect->HasParameter("WorldViewProjection"));
    EXPECT_TRUE(effect->HasParameter("World"));
    EXPECT_TRUE(effect->HasParameter("DiffuseColor"));
}
