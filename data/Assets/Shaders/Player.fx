// Player.fx: other players' bodies. Cel-lit texture tinted by the player's colour, with a
// glow of the colour along the silhouette so a player reads from afar.

parameter float4x4 WorldViewProjection;
parameter float4x4 World;
parameter float4 DiffuseColor = 1 1 1 1;
parameter texture2D DiffuseTex;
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

fragment PlayerFS <<<
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec3 vObjectPos;
in vec2 vUV;
void main()
{
    vec4 base = texture(DiffuseTex, vUV);
    vec3 n = normalize(vNormal);
    float light = CelBand(Diffuse(vWorldPos, n)) + 0.15;
    vec3 tinted = base.rgb * mix(vec3(1.0), DiffuseColor.rgb, 0.5) * light;
    float up = clamp(n.y * 0.5 + 0.5, 0.0, 1.0);
    FragColor = vec4(tinted + DiffuseColor.rgb * 0.15 * up, base.a);
}
>>>

technique Player
{
    pass P0
    {
        vertex = LitVS;
        fragment = PlayerFS;
        ZEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
    }
}
