// Effect parameters by handle: looked up once by name, then set without a name; unknown
// names give no handle and the setters then fail like the named ones.

#include "core/NMath.h"
#include "support/DeviceFixture.h"

using namespace NPlatform;

TEST_F(DeviceTest, ParametersSetThroughHandlesAsByName)
{
    auto effect = Compile(R"(
parameter float4x4 WorldViewProjection;
parameter float4 Color;
parameter float Scale = 1;
parameter int Id;
parameter float4 Lights[2];
parameter texture2D Tex;
vertex VS <<< void main() { gl_Position = inPosition * WorldViewProjection * Scale; } >>>
fragment FS <<< void main() { FragColor = Color + Lights[1] * float(Id); } >>>
technique T { pass P { vertex = VS; fragment = FS; CullMode = NONE; } }
)");
    ASSERT_TRUE(effect);
    const ParameterHandle color = effect->GetParameterByName("Color");
    EXPECT_NE(color, kNoParameter);
    EXPECT_EQ(effect->GetParameterByName("Colour"), kNoParameter);
    EXPECT_EQ(effect->SetVector(kNoParameter, {1, 1, 1, 1}), kErrNotFound);
    EXPECT_EQ(effect->SetMatrix(kNoParameter, NMath::Matrix::Identity()), kErrNotFound);
    EXPECT_EQ(effect->SetTexture(999, nullptr), kErrNotFound);
    EXPECT_EQ(effect->SetFloat(effect->GetParameterByName("Tex"), 1.0f), kErrInvalidCall);

    // A full-screen quad in the colour set through the handle, then in one recorded into a
    // block through the handle.
    const ParameterHandle wvp = effect->GetParameterByName("WorldViewProjection");
    ASSERT_EQ(effect->SetMatrix(wvp, NMath::Matrix::Identity()), kOk);
    ASSERT_EQ(effect->SetVector(color, {0, 0, 1, 1}), kOk);
    ASSERT_EQ(effect->SetInt(effect->GetParameterByName("Id"), 0), kOk);
    const NMath::Vector4 lights[2] = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    ASSERT_EQ(effect->SetVectorArray(effect->GetParameterByName("Lights"), lights, 2), kOk);
    const CVertexDeclaration declaration({{0, VertexElementType::Float3, VertexUsage::Position}});
    const float quad[] = {-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0, 1, -1, 0, -1, 1, 0};
    auto draw = [&]()
    {
        m_Device.SetVertexDeclaration(&declaration);
        unsigned passes = 0;
        effect->Begin(&passes);
        effect->BeginPass(0);
        m_Device.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 12);
        effect->EndPass();
        effect->End();
    };
    draw();
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), 0x0000FFFFu);
    ASSERT_EQ(effect->BeginParameterBlock(), kOk);
    effect->SetInt(effect->GetParameterByName("Id"), 1); // adds Lights[1], red
    const ParameterBlock block = effect->EndParameterBlock();
    effect->SetInt(effect->GetParameterByName("Id"), 0);
    ASSERT_EQ(effect->ApplyParameterBlock(block), kOk);
    draw();
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), 0xFF00FFFFu);
}
