// PPEdgeDetection.fx: the outline post-process. Draws the scene picture (InputTex) to the
// screen, darkening pixels where the normal-depth picture changes: creases, silhouettes
// and the borders between objects get ink lines.

parameter float4x4 Projection;
parameter texture2D InputTex;
parameter texture2D NormalDepthTex;
parameter float2 TexelSize = 0.001 0.001;

vertex QuadVS <<<
out vec2 vUV;
void main()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * Projection;
    vUV = inTexCoord0.xy;
}
>>>

fragment EdgeFS <<<
in vec2 vUV;
float Difference(vec4 a, vec4 b)
{
    float normal = length(a.xy - b.xy) * 2.0;
    float depth = abs(a.w - b.w) * 256.0 / (1.0 + 16.0 * min(a.w, b.w) * 256.0 / 64.0);
    float object = a.z != b.z ? 1.0 : 0.0;
    return max(max(normal, depth * 0.6), object);
}
void main()
{
    vec4 c = texture(NormalDepthTex, vUV);
    float edge = 0.0;
    edge = max(edge, Difference(c, texture(NormalDepthTex, vUV + vec2(TexelSize.x, 0.0))));
    edge = max(edge, Difference(c, texture(NormalDepthTex, vUV - vec2(TexelSize.x, 0.0))));
    edge = max(edge, Difference(c, texture(NormalDepthTex, vUV + vec2(0.0, TexelSize.y))));
    edge = max(edge, Difference(c, texture(NormalDepthTex, vUV - vec2(0.0, TexelSize.y))));
    float ink = clamp((edge - 0.25) * 2.5, 0.0, 0.9);
    vec3 scene = texture(InputTex, vUV).rgb;
    FragColor = vec4(scene * (1.0 - ink), 1.0);
}
>>>

technique EdgeDetect
{
    pass P0
    {
        vertex = QuadVS;
        fragment = EdgeFS;
        ZEnable = FALSE;
        ZWriteEnable = FALSE;
        CullMode = NONE;
        AlphaBlendEnable = FALSE;
        sampler InputTex { Filter = POINT; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP; }
        sampler NormalDepthTex { Filter = POINT; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP; }
    }
}
