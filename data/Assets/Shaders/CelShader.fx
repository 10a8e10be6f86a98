// CelShader.fx: the level's look. Texture times colour, lit in three flat bands by the sun
// and the level's lights, a little bump from BumpTex and darkened silhouettes; the black
// outlines come from the edge-detection pass. Blending and depth writes are left as the
// renderer set them, so the transparent queue draws through the same technique.
// ShadowMapTex is handed over by the renderer but nothing draws a shadow map: unused.

parameter float4x4 WorldViewProjection;
parameter float4x4 World;
parameter float4x4 View;
parameter float4 Eye;
parameter float4 DiffuseColor = 1 1 1 1;
parameter texture2D DiffuseTex;
parameter texture2D BumpTex;
parameter texture2D ShadowMapTex;
parameter float4 Lights[5];
parameter float BumpScale = 0.35;

common <<<
// Scene lighting shared by the lit effects: a fixed sun (the sky's), a soft sky fill and up
// to five point lights at the level's light positions (a zero position is no light).
vec3 SunDirection() { return normalize(vec3(0.4, 0.6, 0.7)); }
float PointLight(vec3 worldPos, vec3 n, vec4 light)
{
    if (dot(light.xyz, light.xyz) == 0.0)
        return 0.0;
    vec3 d = light.xyz - worldPos;
    float dist = length(d);
    float fall = clamp(1.0 - dist / 60.0, 0.0, 1.0);
    return max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
}
float Diffuse(vec3 worldPos, vec3 n)
{
    float sum = max(dot(n, SunDirection()), 0.0) * 0.85;
    for (int i = 0; i < 5; ++i)
        sum += PointLight(worldPos, n, Lights[i]) * 0.8;
    return sum;
}
// Three flat bands: the cel look.
float CelBand(float d)
{
    return d > 0.6 ? 1.0 : (d > 0.25 ? 0.72 : 0.45);
}
>>>

vertex LitVS <<<
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec3 vObjectPos;
out vec2 vUV;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vWorldPos = (vec4(inPosition.xyz, 1.0) * World).xyz;
    vNormal = (vec4(inNormal.xyz, 0.0) * World).xyz;
    vTangent = (vec4(inTangent.xyz, 0.0) * World).xyz;
    vBinormal = (vec4(inBinormal.xyz, 0.0) * World).xyz;
    vObjectPos = inPosition.xyz;
    vUV = inTexCoord0.xy;
}
>>>

fragment CelFS <<<
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec3 vObjectPos;
in vec2 vUV;
void main()
{
    vec4 base = texture(DiffuseTex, vUV) * DiffuseColor;
    vec3 n = normalize(vNormal);
    vec3 bump = texture(BumpTex, vUV * 4.0).xyz * 2.0 - 1.0;
    if (dot(vTangent, vTangent) > 0.0 && dot(vBinormal, vBinormal) > 0.0)
        n = normalize(n + (normalize(vTangent) * bump.x + normalize(vBinormal) * bump.y) * BumpScale);
    float light = CelBand(Diffuse(vWorldPos, n)) + 0.12;
    vec3 toEye = normalize(Eye.xyz - vWorldPos);
    float rim = 1.0 - 0.35 * pow(1.0 - clamp(abs(dot(n, toEye)), 0.0, 1.0), 3.0);
    FragColor = vec4(base.rgb * light * rim, base.a);
}
>>>

technique Cel
{
    pass P0
    {
        vertex = LitVS;
        fragment = CelFS;
        ZEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
        sampler DiffuseTex { Filter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP; }
        sampler BumpTex { Filter = LINEAR; MipFilter = LINEAR; AddressU = WRAP; AddressV = WRAP; }
    }
}
