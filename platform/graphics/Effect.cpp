// The effect runtime: made from a file or a text (parsed in EffectParser.cpp, its programs
// built in EffectBuild.cpp), it sets parameters by name or handle, records parameter blocks,
// and around each pass applies the pass's states and uploads the parameters that changed
// since the pass's program last saw them.

#include "platform/graphics/Effect.h"

#include "platform/graphics/EffectRecords.h"

#include "platform/Paths.h"
#include "platform/graphics/GLCommon.h"
#include "platform/graphics/RenderDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace NPlatform
{
CEffect::CEffect(CRenderDevice& device) : Device_(device) {}

// The programs are handed back to the device, so the device must outlive the effect.
CEffect::~CEffect()
{
    for (Program& program : Programs_)
    {
        Device_.ReleaseProgram(program.Binding);
    }
}

std::unique_ptr<CEffect> CEffect::CreateFromFile(CRenderDevice& device, const std::string& path,
                                                 std::string& errors)
{
    // ResolvePath serves only to open the file; error texts and the effect's name come from the
    // path as given.
    std::ifstream file(ResolvePath(path), std::ios::binary);
    if (!file)
    {
        errors = path + ": cannot open the file";
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string name = path;
    // Both kinds of slash are accepted, so "fx\sky.fx" and "fx/sky.fx" both give the name
    // "sky.fx".
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
    {
        name = name.substr(slash + 1);
    }
    return CreateFromText(device, text.str(), name, errors);
}

std::unique_ptr<CEffect> CEffect::CreateFromText(CRenderDevice& device, const std::string& text,
                                                 const std::string& name, std::string& errors)
{
    errors.clear();
    if (!device.IsCreated())
    {
        errors = name + ": no graphics device";
        return nullptr;
    }
    std::unique_ptr<CEffect> effect(new CEffect(device));
    effect->Name_ = name;
    // Build runs only on a text that parsed. If either step fails, the unique_ptr destroys the
    // half-made effect, and its destructor releases the programs already in Programs_.
    if (!effect->Parse(text, errors) || !effect->Build(errors))
    {
        return nullptr;
    }
    return effect;
}

// Technique handles are positions in Techniques_. The match is exact, and with duplicate names the
// first one wins.
int CEffect::GetTechniqueByName(const std::string& name) const
{
    for (std::size_t i = 0; i < Techniques_.size(); ++i)
    {
        if (Techniques_[i].Name == name)
        {
            return int(i);
        }
    }
    return -1;
}

// Also serves as the range check for the other technique methods, which treat -1 as invalid.
int CEffect::GetTechnique(int index) const
{
    return index >= 0 && index < int(Techniques_.size()) ? index : -1;
}

const std::string& CEffect::GetTechniqueName(int technique) const
{
    // Static, so the reference returned for a bad handle stays valid after the call.
    static const std::string kNone;
    return GetTechnique(technique) >= 0 ? Techniques_[std::size_t(technique)].Name : kNone;
}

Result CEffect::SetTechnique(int technique)
{
    // Refused between Begin and End, because ActivePass_ is an index into the current technique's
    // passes and would point into another technique after a change.
    if (GetTechnique(technique) < 0 || InBegin_)
    {
        return kErrInvalidCall;
    }
    CurrentTechnique_ = technique;
    return kOk;
}

bool CEffect::HasParameter(const std::string& name) const
{
    return ParameterIndex_.count(name) != 0;
}

ParameterHandle CEffect::GetParameterByName(const std::string& name) const
{
    const auto found = ParameterIndex_.find(name);
    return found == ParameterIndex_.end() ? kNoParameter : found->second;
}

// Handles are indices into Parameters_; the setters turn a null from here into kErrNotFound.
CEffect::Parameter* CEffect::At(ParameterHandle handle)
{
    if (handle < 0 || std::size_t(handle) >= Parameters_.size())
    {
        return nullptr;
    }
    return &Parameters_[std::size_t(handle)];
}

namespace
{
// Whether the values are those already held, bit for bit (so a NaN or a -0 set again counts
// as the same, and a change of sign of a zero as a change).
bool SameFloats(const float* held, const float* values, std::size_t count)
{
    return std::memcmp(held, values, count * sizeof(float)) == 0;
}
} // namespace

// A parameter set to the value it already holds keeps its version, so no program uploads
// it again: the scene passes set every parameter for every job, most of them unchanged.
void CEffect::Touch(int index)
{
    // One counter serves all parameters of all effects and only grows, so a version is never given
    // out twice, and a program's stored version matches only if that very value was uploaded.
    static std::uint64_t sVersion = 1;
    Parameters_[std::size_t(index)].Version = ++sVersion;
}

// The setters call this after storing the value, because it copies what the parameter now holds.
// Recording does not hold the change back: the live parameter is altered as well.
void CEffect::Record(int index)
{
    if (!Recording_)
    {
        return;
    }
    const Parameter& parameter = Parameters_[std::size_t(index)];
    Recorded recorded;
    recorded.Index = index;
    // The whole parameter is copied, so applying the block also brings back array entries that the
    // recorded call did not write.
    recorded.Floats = parameter.Floats;
    recorded.Ints = parameter.Ints;
    recorded.Texture = parameter.Texture;
    // A later statement for the same parameter replaces the earlier one.
    std::erase_if(RecordingBlock_, [index](const Recorded& r) { return r.Index == index; });
    RecordingBlock_.push_back(std::move(recorded));
}

Result CEffect::SetFloat(const std::string& name, float value)
{
    return SetFloatArray(name, &value, 1);
}

Result CEffect::SetFloat(ParameterHandle handle, float value)
{
    return SetFloatArray(handle, &value, 1);
}

Result CEffect::SetInt(const std::string& name, int value)
{
    return SetInt(GetParameterByName(name), value);
}

Result CEffect::SetInt(ParameterHandle handle, int value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    bool changed = false;
    // An integer parameter takes the value as it is; a float or float vector takes it converted,
    // in its first component only. Matrices and textures are refused.
    if (parameter->Type == ParamType::Int)
    {
        changed = parameter->Ints[0] != value;
        parameter->Ints[0] = value;
    }
    else if (!parameter->IsTexture() && parameter->Type != ParamType::Float4x4)
    {
        const float f = float(value);
        changed = !SameFloats(&parameter->Floats[0], &f, 1);
        parameter->Floats[0] = f;
    }
    else
    {
        return kErrInvalidCall;
    }
    if (changed)
    {
        Touch(index);
    }
    // Recorded even when nothing changed, since the parameter may hold something else by the time
    // the block is applied.
    Record(index);
    return kOk;
}

Result CEffect::SetFloatArray(const std::string& name, const float* values, int count)
{
    return SetFloatArray(GetParameterByName(name), values, count);
}

Result CEffect::SetFloatArray(ParameterHandle handle, const float* values, int count)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->IsTexture() || !values || count < 0)
    {
        return kErrInvalidCall;
    }
    bool changed = false;
    if (parameter->Type == ParamType::Int)
    {
        // count is a number of single values, not of array entries. Values beyond the parameter's
        // storage are dropped, and a short array leaves the rest as it was.
        const std::size_t n = std::min(parameter->Ints.size(), std::size_t(count));
        for (std::size_t i = 0; i < n; ++i)
        {
            // The comparison is skipped once a change is found, but the store below must still run
            // for each value. The conversion cuts toward zero: 2.9 is held as 2.
            changed = changed || parameter->Ints[i] != int(values[i]);
            parameter->Ints[i] = int(values[i]);
        }
    }
    else
    {
        const std::size_t n = std::min(parameter->Floats.size(), std::size_t(count));
        // Has to come before the copy, which overwrites the values being compared.
        changed = !SameFloats(parameter->Floats.data(), values, n);
        std::copy(values, values + n, parameter->Floats.begin());
    }
    if (changed)
    {
        Touch(index);
    }
    Record(index);
    return kOk;
}

Result CEffect::SetVector(const std::string& name, const NMath::Vector4& value)
{
    return SetVector(GetParameterByName(name), value);
}

Result CEffect::SetVector(ParameterHandle handle, const NMath::Vector4& value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->Type == ParamType::Float4x4 || parameter->Type == ParamType::Int ||
        parameter->IsTexture())
    {
        return kErrInvalidCall;
    }
    const float v[4] = {value.x, value.y, value.z, value.w};
    // Only as many components as the parameter has are used: a float3 takes x, y and z and ignores
    // w. On an array this sets the first entry.
    const std::size_t n = std::min<std::size_t>(std::size_t(parameter->Elements), 4);
    if (!SameFloats(parameter->Floats.data(), v, n))
    {
        std::copy(v, v + n, parameter->Floats.begin());
        Touch(index);
    }
    Record(index);
    return kOk;
}

Result CEffect::SetVectorArray(const std::string& name, const NMath::Vector4* values, int count)
{
    return SetVectorArray(GetParameterByName(name), values, count);
}

Result CEffect::SetVectorArray(ParameterHandle handle, const NMath::Vector4* values, int count)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->Type == ParamType::Float4x4 || parameter->Type == ParamType::Int ||
        parameter->IsTexture() || !values || count < 0)
    {
        return kErrInvalidCall;
    }
    // Here count is a number of vectors, and any beyond the parameter's array length are ignored.
    const int n = std::min(count, parameter->Count);
    const auto elements = std::size_t(std::min(parameter->Elements, 4));
    bool changed = false;
    for (int i = 0; i < n; ++i)
    {
        const float v[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        // Entries lie packed at the parameter's own width, as the glUniform calls in Upload read
        // them: in a float3 array, entry 2 starts at float 6.
        float* place = parameter->Floats.data() + std::size_t(i) * std::size_t(parameter->Elements);
        if (!SameFloats(place, v, elements))
        {
            std::copy(v, v + elements, place);
            changed = true;
        }
    }
    if (changed)
    {
        Touch(index);
    }
    Record(index);
    return kOk;
}

Result CEffect::SetMatrix(const std::string& name, const NMath::Matrix& value)
{
    return SetMatrix(GetParameterByName(name), value);
}

Result CEffect::SetMatrix(ParameterHandle handle, const NMath::Matrix& value)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (parameter->Type != ParamType::Float4x4)
    {
        return kErrInvalidCall;
    }
    // Sixteen floats are one matrix, so on an array of matrices only the first is set.
    if (!SameFloats(parameter->Floats.data(), &value.m[0][0], 16))
    {
        std::copy(&value.m[0][0], &value.m[0][0] + 16, parameter->Floats.begin());
        Touch(index);
    }
    Record(index);
    return kOk;
}

Result CEffect::SetTexture(const std::string& name, TexturePtr texture)
{
    return SetTexture(GetParameterByName(name), std::move(texture));
}

Result CEffect::SetTexture(ParameterHandle handle, TexturePtr texture)
{
    const int index = handle;
    Parameter* parameter = At(handle);
    if (!parameter)
    {
        return kErrNotFound;
    }
    if (!parameter->IsTexture())
    {
        return kErrInvalidCall;
    }
    // A cube texture fits only a cube parameter, and other kinds only the other texture
    // parameters. Null passes for either and clears the slot.
    if (texture &&
        (texture->GetKind() == CTexture::Kind::Cube) != (parameter->Type == ParamType::TextureCube))
    {
        return kErrInvalidCall;
    }
    // Compares which texture object is held, not its contents.
    if (parameter->Texture != texture)
    {
        parameter->Texture = std::move(texture);
        Touch(index);
    }
    Record(index);
    return kOk;
}

Result CEffect::Begin(unsigned* passCount, unsigned)
{
    if (InBegin_ || Techniques_.empty())
    {
        return kErrInvalidCall;
    }
    InBegin_ = true;
    // A copy of the device's whole state block, which End writes back so that states set by the
    // passes do not carry over into later drawing.
    const RenderStateBlock states = Device_.GetRenderStates();
    SavedStates_.assign(states.begin(), states.end());
    if (passCount)
    {
        *passCount = unsigned(Techniques_[std::size_t(CurrentTechnique_)].Passes.size());
    }
    return kOk;
}

// The glUniform calls act on the program in use, so CommitChanges makes this program current
// first.
void CEffect::Upload(Program& program)
{
    for (std::size_t i = 0; i < Parameters_.size(); ++i)
    {
        const GLint location = program.Locations[i];
        Parameter& parameter = Parameters_[i];
        // Uniform values live in each GL program, so each keeps its own record of uploaded
        // versions. If a parameter is at version 7 and this program last saw 5, it uploads,
        // whatever other programs have received. A negative location means the program does not
        // use the parameter. Textures are bound in CommitChanges instead.
        if (location < 0 || parameter.IsTexture() || program.Uploaded[i] == parameter.Version)
        {
            continue;
        }
        const GLsizei count = parameter.Count;
        const float* f = parameter.Floats.data();
        switch (parameter.Type)
        {
        case ParamType::Float:
            glUniform1fv(location, count, f);
            break;
        case ParamType::Float2:
            glUniform2fv(location, count, f);
            break;
        case ParamType::Float3:
            glUniform3fv(location, count, f);
            break;
        case ParamType::Float4:
            glUniform4fv(location, count, f);
            break;
        case ParamType::Int:
            glUniform1iv(location, count, parameter.Ints.data());
            break;
        case ParamType::Float4x4:
            // Our matrices are row-major and the programs multiply row vectors (v * M):
            // GL reads the array row by row with transpose set.
            glUniformMatrix4fv(location, count, GL_TRUE, f);
            break;
        default:
            break;
        }
        program.Uploaded[i] = parameter.Version;
    }
}

Result CEffect::BeginPass(unsigned passIndex)
{
    Technique& technique = Techniques_[std::size_t(CurrentTechnique_)];
    // Passes do not nest: EndPass must close one before the next can begin.
    if (!InBegin_ || ActivePass_ >= 0 || passIndex >= technique.Passes.size())
    {
        return kErrInvalidCall;
    }
    Pass& pass = technique.Passes[passIndex];
    for (const auto& [state, value] : pass.States)
    {
        Device_.SetRenderState(state, value);
    }
    // Must be set before CommitChanges, which refuses to work without an active pass.
    ActivePass_ = int(passIndex);
    return CommitChanges();
}

// BeginPass calls this once; parameters set later in the pass reach GL only when it is called
// again before the draw.
Result CEffect::CommitChanges()
{
    if (ActivePass_ < 0)
    {
        return kErrInvalidCall;
    }
    Pass& pass = Techniques_[std::size_t(CurrentTechnique_)].Passes[std::size_t(ActivePass_)];
    Program& program = Programs_[std::size_t(pass.Program)];
    Device_.UseProgram(&program.Binding);
    Upload(program);
    // Textures are bound on every call with no version test, as units belong to the device and not
    // to the program, so another effect may have used them in between. The sampler comes from the
    // pass, so two passes can sample one texture differently.
    for (std::size_t i = 0; i < Parameters_.size(); ++i)
    {
        if (program.Units[i] < 0)
        {
            continue;
        }
        Device_.BindTexture(program.Units[i], Parameters_[i].Texture.get(),
                            pass.SamplerByParameter[i]);
    }
    return kOk;
}

Result CEffect::EndPass()
{
    if (ActivePass_ < 0)
    {
        return kErrInvalidCall;
    }
    // The device states stay as the pass left them, so the next pass inherits whatever it does not
    // set itself; End restores them.
    ActivePass_ = -1;
    return kOk;
}

Result CEffect::End()
{
    if (!InBegin_)
    {
        return kErrInvalidCall;
    }
    // Also closes a pass that was left open.
    ActivePass_ = -1;
    InBegin_ = false;
    RenderStateBlock states{};
    // Begin filled SavedStates_ from a block of the same type, so the sizes match.
    std::copy(SavedStates_.begin(), SavedStates_.end(), states.begin());
    Device_.SetRenderStates(states);
    return kOk;
}

Result CEffect::BeginParameterBlock()
{
    // Only one block can be recorded at a time; a second call fails and leaves the first recording
    // intact.
    if (Recording_)
    {
        return kErrInvalidCall;
    }
    Recording_ = true;
    RecordingBlock_.clear();
    return kOk;
}

ParameterBlock CEffect::EndParameterBlock()
{
    if (!Recording_)
    {
        // 0 stands for no block here, when no recording was open.
        return 0;
    }
    Recording_ = false;
    const ParameterBlock block = NextBlock_++;
    Blocks_[block] = std::move(RecordingBlock_);
    // A moved-from container is valid but its contents are unspecified, so it is emptied
    // explicitly.
    RecordingBlock_.clear();
    return block;
}

Result CEffect::ApplyParameterBlock(ParameterBlock block)
{
    auto found = Blocks_.find(block);
    if (found == Blocks_.end())
    {
        return kErrInvalidCall;
    }
    for (const Recorded& recorded : found->second)
    {
        // Written directly rather than through the setters, so applying a block while another is
        // being recorded adds nothing to that recording.
        Parameter& parameter = Parameters_[std::size_t(recorded.Index)];
        parameter.Floats = recorded.Floats;
        parameter.Ints = recorded.Ints;
        parameter.Texture = recorded.Texture;
        // Done without comparing, so each parameter in the block is uploaded again to every
        // program using it, at that program's next CommitChanges.
        Touch(recorded.Index);
    }
    return kOk;
}

Result CEffect::DeleteParameterBlock(ParameterBlock block)
{
    // erase returns the number of blocks removed, which is 0 for an unknown or already deleted
    // one.
    return Blocks_.erase(block) ? kOk : kErrInvalidCall;
}
} // namespace NPlatform

// Valid technique handles run from 0 to one less than this.
int NPlatform::CEffect::GetTechniqueCount() const
{
    return int(Techniques_.size());
}
