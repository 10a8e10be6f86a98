#pragma once
// Effects: the renderer's shaders, one ".fx" file each, compiled at start-up.
//
// ---- The effect file format ---------------------------------------------------------------
// A text file of statements; "//" starts a comment that runs to the end of the line (outside
// GLSL blocks, where GLSL's own comments apply). Names are case-sensitive, keywords and
// state values are not.
//
//   parameter TYPE NAME;                  a parameter the program sets by name
//   parameter TYPE NAME[N];               an array of N
//   parameter TYPE NAME = v0 v1 ...;      with a start value (numbers, in order)
//       TYPE: float float2 float3 float4 int float4x4 texture2D textureCube
//       Every parameter is declared as a GLSL uniform of the same name in every program of
//       the file (float4 -> vec4, float4x4 -> mat4, texture2D -> sampler2D, textureCube ->
//       samplerCube ...), so the GLSL blocks use them without declaring them.
//
//   common <<< GLSL >>>                   GLSL put before every program (helper functions)
//   vertex NAME <<< GLSL >>>              a vertex program with its own main()
//   fragment NAME <<< GLSL >>>            a fragment program with its own main()
//
//   technique NAME
//   {
//       pass NAME
//       {
//           vertex = NAME;  fragment = NAME;        the programs of the pass
//           STATE = VALUE;                          a render state set by BeginPass
//           sampler PARAM { Filter = LINEAR; MipFilter = LINEAR; AddressU = WRAP;
//                           AddressV = WRAP; }      how the pass samples a texture parameter
//       }
//   }
//       STATE: ZEnable ZWriteEnable ZFunc AlphaBlendEnable SrcBlend DestBlend AlphaTestEnable
//              AlphaFunc AlphaRef CullMode
//       VALUE: TRUE FALSE, a number, NEVER LESS EQUAL LESSEQUAL GREATER NOTEQUAL
//              GREATEREQUAL ALWAYS, ZERO ONE SRCCOLOR INVSRCCOLOR SRCALPHA INVSRCALPHA
//              DESTALPHA INVDESTALPHA DESTCOLOR INVDESTCOLOR, NONE CW CCW
//       Filter / MipFilter: POINT LINEAR (MipFilter also NONE); Address*: WRAP CLAMP MIRROR.
//       A texture without a sampler statement is sampled LINEAR, LINEAR, WRAP.
//
// GLSL blocks are GLSL 3.30 core. The runtime writes "#version 330 core" and, for vertex
// programs, the vertex inputs of the fixed attribute convention (VertexDeclaration.h), all
// vec4 so that a component the vertex lacks reads as (0, 0, 0, 1):
//   inPosition inNormal inTangent inBinormal inTexCoord0 inTexCoord1 inBlendWeights
//   inBlendIndices inColor
// Fragment programs write their colour to FragColor (declared by the runtime); the device's
// alpha test (AlphaTestEnable, AlphaFunc, AlphaRef) is applied to FragColor.a after main().
//
// Conventions the programs are written against: matrices are the game's row-major
// matrices and a point is transformed as a row vector, `gl_Position = inPosition *
// WorldViewProjection;` (HLSL's mul(v, M)); clip space has y up, z in [0, 1]; texture
// coordinate v = 0 is the top row of an image or render target.
//
// ---- Use ------------------------------------------------------------------------------------
// SetTechnique; Begin (saves the device's render states) -> pass count; for each pass
// BeginPass, draw, EndPass; End (restores the states). Set* between BeginPass and EndPass
// takes effect at the next CommitChanges or BeginPass. Parameter blocks record the Set*
// calls made between BeginParameterBlock and EndParameterBlock and replay them on
// ApplyParameterBlock; a block holds references to its textures until deleted.

#include "core/NMathTypes.h"
#include "platform/ResultCodes.h"
#include "platform/graphics/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace NPlatform
{
class CRenderDevice;
struct SProgramBinding;

using ParameterBlock = int; // 0: no block
// A parameter's place in its effect, looked up by name once (GetParameterByName) so that
// draws set values without a name lookup.
using ParameterHandle = int;
constexpr ParameterHandle kNoParameter = -1;

class CEffect
{
public:
    enum class ParamType
    {
        Float,
        Float2,
        Float3,
        Float4,
        Int,
        Float4x4,
        Texture2D,
        TextureCube,
    };

    ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // Compiles an effect file; on failure returns null and puts the reasons (parse errors
    // with file line numbers, GLSL compiler and linker logs) into errors.
    static std::unique_ptr<CEffect> CreateFromFile(CRenderDevice& device, const std::string& path,
                                                   std::string& errors);
    static std::unique_ptr<CEffect> CreateFromText(CRenderDevice& device, const std::string& text,
                                                   const std::string& name, std::string& errors);

    // Techniques by name or position; -1 when there is none.
    int GetTechniqueByName(const std::string& name) const;
    int GetTechnique(int index) const;
    int GetTechniqueCount() const;
    const std::string& GetTechniqueName(int technique) const;
    Result SetTechnique(int technique);
    int GetCurrentTechnique() const { return CurrentTechnique_; }

    // Typed setters by parameter name; kErrNotFound for an unknown name, kErrInvalidCall
    // when the parameter's type cannot take the value.
    Result SetFloat(const std::string& name, float value);
    Result SetInt(const std::string& name, int value);
    // Writes the first count floats of the parameter (any float type or array).
    Result SetFloatArray(const std::string& name, const float* values, int count);
    // float4 (or float2/float3: the first components); arrays: element 0.
    Result SetVector(const std::string& name, const NMath::Vector4& value);
    Result SetVectorArray(const std::string& name, const NMath::Vector4* values, int count);
    Result SetMatrix(const std::string& name, const NMath::Matrix& value);
    // texture2D or textureCube by the texture's kind; null unbinds.
    Result SetTexture(const std::string& name, TexturePtr texture);
    bool HasParameter(const std::string& name) const;
    // kNoParameter when the effect has no parameter of that name; the setters then return
    // kErrNotFound.
    ParameterHandle GetParameterByName(const std::string& name) const;
    Result SetFloat(ParameterHandle handle, float value);
    Result SetInt(ParameterHandle handle, int value);
    Result SetFloatArray(ParameterHandle handle, const float* values, int count);
    Result SetVector(ParameterHandle handle, const NMath::Vector4& value);
    Result SetVectorArray(ParameterHandle handle, const NMath::Vector4* values, int count);
    Result SetMatrix(ParameterHandle handle, const NMath::Matrix& value);
    Result SetTexture(ParameterHandle handle, TexturePtr texture);

    // Begin saves the device's render states and gives the current technique's pass count.
    Result Begin(unsigned* passCount, unsigned flags = 0);
    Result BeginPass(unsigned pass);
    Result CommitChanges();
    Result EndPass();
    Result End();

    Result BeginParameterBlock();
    ParameterBlock EndParameterBlock();
    Result ApplyParameterBlock(ParameterBlock block);
    Result DeleteParameterBlock(ParameterBlock block);

    // The device is never lost, so there is nothing to release or restore; the renderer's
    // release-and-restore path (a display-mode change) calls these all the same.
    void OnLostDevice() {}
    void OnResetDevice() {}

    const std::string& GetName() const { return Name_; }

    struct Parameter;
    struct Program;
    struct Pass;
    struct Technique;
    struct Recorded;

private:
    explicit CEffect(CRenderDevice& device);
    bool Parse(const std::string& text, std::string& errors);
    bool Build(std::string& errors);
    Parameter* At(ParameterHandle handle);
    void Touch(int index);
    void Record(int index);
    void Upload(Program& program);

    CRenderDevice& Device_;
    std::string Name_;
    std::vector<Parameter> Parameters_;
    std::unordered_map<std::string, int> ParameterIndex_;
    std::vector<Program> Programs_;
    std::vector<Technique> Techniques_;
    int CurrentTechnique_ = 0;
    int ActivePass_ = -1;
    bool InBegin_ = false;
    std::vector<std::uint32_t> SavedStates_;
    bool Recording_ = false;
    std::vector<Recorded> RecordingBlock_;
    std::map<ParameterBlock, std::vector<Recorded>> Blocks_;
    ParameterBlock NextBlock_ = 1;
    // Source of the parsed file, kept until Build.
    struct Source;
    std::unique_ptr<Source> Source_;
};
} // namespace NPlatform
