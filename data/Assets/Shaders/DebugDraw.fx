// DebugDraw.fx: flat, unlit colour for debug shapes and meshes drawn with the debug
// material. The renderer sets WorldViewProjection, World and DiffuseColor.

parameter float4x4 WorldViewProjection;
parameter float4x4 World;
parameter float4 DiffuseColor = 1 1 1 1;

vertex DebugVS <<<
out vec3 vNormal;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    vNormal = (vec4(inNormal.xyz, 0.0) * World).xyz;
}
>>>

fragment DebugFS <<<
in vec3 vNormal;
void main()
{
    // A little shading from a fixed direction so that solid shapes read as solid; meshes
    // without normals (inNormal reads 0) stay flat.
    float lit = 1.0;
    if (dot(vNormal, vNormal) > 0.0)
    {
        lit = 0.6 + 0.4 * abs(dot(normalize(vNormal), normalize(vec3(0.3, 0.8, -0.5))));
    }
    FragColor = vec4(DiffuseColor.rgb * lit, DiffuseColor.a);
}
>>>

technique Debug
{
    pass P0
    {
        vertex = DebugVS;
        fragment = DebugFS;
        ZEnable = TRUE;
        ZWriteEnable = TRUE;
        CullMode = NONE;
        AlphaBlendEnable = TRUE;
        SrcBlend = SRCALPHA;
        DestBlend = INVSRCALPHA;
    }
}
