// BlobShader.fx: the goal's wobbling paint blob. The surface swells and ripples over time
// (time, randSeed); fRadius, which the renderer swings between 5 and 20, sets how far the
// ripples reach.

parameter float4x4 WorldViewProjection;
parameter float4x4 ViewProjMatrix;
parameter float4x4 World;
parameter float4x4 View;
parameter float4 Eye;
parameter float time;
parameter float randSeed = 0.2;
parameter float fRadius = 5.0;
parameter float4 DiffuseColor = 1 1 1 1;
parameter texture2D DiffuseTex;
parameter texture2D BumpTex;
parameter float4 Lights[5];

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

vertex BlobVS <<<
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec3 vObjectPos;
out vec2 vUV;
void main()
{
    vec3 p = inPosition.xyz;
    float wave = sin(time * 3.0 + p.y * 4.0 + randSeed * 10.0) *
                 cos(time * 2.1 + p.x * 3.0 + p.z * 3.0);
    float amount = 0.05 + 0.1 * (fRadius - 5.0) / 15.0;
    p += inNormal.xyz * wave * amount;
    vec4 world = vec4(p, 1.0) * World;
    gl_Position = world * ViewProjMatrix;
    vWorldPos = world.xyz;
    vNormal = (vec4(inNormal.xyz, 0.0) * World).xyz;
    vTangent = (vec4(inTangent.xyz, 0.0) * World).xyz;
    vBinormal = (vec4(inBinormal.xyz, 0.0) * World).xyz;
    vObjectPos = p;
    vUV = inTexCoord0.xy;
}
>>>

fragment BlobFS <<<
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
    float light = CelBand(Diffuse(vWorldPos, n)) + 0.2;
    vec3 toEye = normalize(Eye.xyz - vWorldPos);
    float spec = pow(max(dot(n, normalize(SunDirection() + toEye)), 0.0), 32.0);
    FragColor = vec4(base.rgb * light + vec3(spec * 0.7), base.a);
}
>>>

technique Blob
{
    pass P0
    {
        vertex = BlobVS;
        fragment = BlobFS;
        ZEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
    }
}
