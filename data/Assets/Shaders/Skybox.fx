// Skybox.fx: the sky cube around the camera. The renderer moves the sky box with the camera
// and draws it first without depth; each pixel shows the cube texture in its direction.

parameter float4x4 WorldViewProjection;
parameter float4x4 World;
parameter float4 DiffuseColor = 1 1 1 1;
parameter float4 Eye;
parameter textureCube CubeTexture;

vertex SkyVS <<<
out vec3 vDirection;
void main()
{
    gl_Position = inPosition * WorldViewProjection;
    // The box is centred 5 units below the eye (the renderer's placement), so the
    // direction from the box's own centre keeps the horizon level.
    vDirection = inPosition.xyz;
}
>>>

fragment SkyFS <<<
in vec3 vDirection;
void main()
{
    FragColor = vec4(texture(CubeTexture, normalize(vDirection)).rgb * DiffuseColor.rgb, 1.0);
}
>>>

technique Skybox
{
    pass P0
    {
        vertex = SkyVS;
        fragment = SkyFS;
        CullMode = NONE;
        ZEnable = FALSE;
        ZWriteEnable = FALSE;
        AlphaBlendEnable = FALSE;
        sampler CubeTexture { Filter = LINEAR; MipFilter = NONE; AddressU = CLAMP; AddressV = CLAMP; }
    }
}
