// NormalDepth.fx: the outline pass's input. Per pixel: the view-space normal (red, green),
// an object number hash (blue, so that two touching objects still get a line between
// them) and the view depth over 256 (alpha). Cleared to zero: the sky counts as far away.

parameter float4x4 WorldViewProjection;
parameter float4x4 View;
parameter float4x4 World;
parameter int objID;

vertex NormalDepthVS <<<
out vec3 vViewNormal;
out float vDepth;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vec4 world = vec4(inPosition.xyz, 1.0) * World;
    vDepth = (world * View).z;
    vViewNormal = ((vec4(inNormal.xyz, 0.0) * World) * View).xyz;
}
>>>

fragment NormalDepthFS <<<
in vec3 vViewNormal;
in float vDepth;
void main()
{
    vec3 n = normalize(vViewNormal);
    float id = fract(float(objID) * 0.6180339 + 0.1);
    FragColor = vec4(n.xy * 0.5 + 0.5, id, clamp(vDepth / 256.0, 0.0, 1.0));
}
>>>

technique NormalDepth
{
    pass P0
    {
        vertex = NormalDepthVS;
        fragment = NormalDepthFS;
        ZEnable = TRUE;
        ZWriteEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
        AlphaBlendEnable = FALSE;
    }
}
