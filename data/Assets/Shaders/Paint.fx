// Paint.fx: stamps a splat into an object's paint texture. The splat image's alpha shapes
// the paint; the paint colour is blended over what the texture already shows (the target
// is drawn into, never sampled: BaseTex is accepted and left unused).

parameter texture2D BaseTex;
parameter texture2D PaintTex;
parameter float4 PaintColor = 1 1 1 1;
parameter float4x4 WorldViewProjection;
parameter float4x4 TransformTargetUV;

vertex PaintVS <<<
out vec2 vSplatUV;
void main()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * WorldViewProjection;
    vSplatUV = inTexCoord0.xy;
}
>>>

fragment PaintFS <<<
in vec2 vSplatUV;
void main()
{
    float a = texture(PaintTex, vSplatUV).a * PaintColor.a;
    FragColor = vec4(PaintColor.rgb, a);
}
>>>

technique Paint
{
    pass P0
    {
        vertex = PaintVS;
        fragment = PaintFS;
        ZEnable = FALSE;
        ZWriteEnable = FALSE;
        CullMode = NONE;
        AlphaBlendEnable = TRUE;
        SrcBlend = SRCALPHA;
        DestBlend = INVSRCALPHA;
        sampler PaintTex { Filter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP; }
    }
}
