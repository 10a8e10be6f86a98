// NoLight.fx: unlit texture times colour (markers, signs that glow, editor aids).

parameter float4x4 WorldViewProjection;
parameter float4 m_color = 1 1 1 1;
parameter texture2D m_texture;

vertex NoLightVS <<<
out vec2 vUV;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vUV = inTexCoord0.xy;
}
>>>

fragment NoLightFS <<<
in vec2 vUV;
void main()
{
    FragColor = texture(m_texture, vUV) * m_color;
}
>>>

technique NoLight
{
    pass P0
    {
        vertex = NoLightVS;
        fragment = NoLightFS;
        ZEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
    }
}
