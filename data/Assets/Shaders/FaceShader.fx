// FaceShader.fx: characters. Cel-lit texture and colour, with the current frame of the
// mesh's texture animation (FaceTex) as a face on the front of the head.

parameter float4x4 WorldViewProjection;
parameter float4x4 World;
parameter float4 Eye;
parameter float4 DiffuseColor = 1 1 1 1;
parameter texture2D DiffuseTex;
parameter texture2D FaceTex;
parameter float4 Lights[5];
parameter float3 FaceCenter = 0 2.45 0;
parameter float FaceSize = 0.8;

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
// The face: FaceTex projected from the front (-z) onto the part of the mesh around
// FaceCenter (object space), FaceSize units across; the texture's alpha lays it over the body.
vec4 FaceSample(vec3 objectPos, vec3 objectNormal)
{
    vec2 uv = vec2((objectPos.x - FaceCenter.x) / FaceSize + 0.5,
                   (FaceCenter.y - objectPos.y) / FaceSize + 0.5);
    if (objectNormal.z > -0.2 || uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        return vec4(0.0);
    return texture(FaceTex, uv);
}
>>>

vertex FaceVS <<<
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vObjectPos;
out vec3 vObjectNormal;
out vec2 vUV;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vWorldPos = (vec4(inPosition.xyz, 1.0) * World).xyz;
    vNormal = (vec4(inNormal.xyz, 0.0) * World).xyz;
    vObjectPos = inPosition.xyz;
    vObjectNormal = inNormal.xyz;
    vUV = inTexCoord0.xy;
}
>>>

fragment FaceFS <<<
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vObjectPos;
in vec3 vObjectNormal;
in vec2 vUV;
void main()
{
    vec4 base = texture(DiffuseTex, vUV) * DiffuseColor;
    vec4 face = FaceSample(vObjectPos, normalize(vObjectNormal));
    vec3 n = normalize(vNormal);
    float light = CelBand(Diffuse(vWorldPos, n)) + 0.12;
    vec3 body = base.rgb * light;
    FragColor = vec4(mix(body, face.rgb, face.a), base.a);
}
>>>

technique Face
{
    pass P0
    {
        vertex = FaceVS;
        fragment = FaceFS;
        ZEnable = TRUE;
        ZFunc = LESSEQUAL;
        CullMode = CCW;
        sampler FaceTex { Filter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP; }
    }
}
