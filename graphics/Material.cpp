// Applying a material file's statements to the effects: subsets, techniques, parameter
// blocks, textures and render targets.

#include "graphics/Material.h"

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"

#include <algorithm>

namespace NGraphics
{
// Replays the statements of a material script against the effects and turns each block into a
// subset, which pairs a recorded parameter block with its effect, technique and render target. The
// statements work on Current_, which carries over from one subset to the next, so their order
// matters. OpenBlock_ is set while an effect is recording; the next "shader" or the end of the
// script closes a block left open. The material gives its parameter blocks and paint targets back
// when destroyed, so the effects and the graphics object must outlive it.
CMaterial::~CMaterial()
{
    ReleaseSubsets();
}

namespace
{
std::string Source(const std::string& name)
{
    return name.empty() ? "Material: " : "Material " + name + ": ";
}
} // namespace

// An unreadable file still gives a material, only one without subsets, for which GetSubset logs an
// error and returns null.
std::unique_ptr<CMaterial> CMaterial::Load(const std::string& gamePath, CGraphics& graphics)
{
    MaterialScript script;
    ParseMaterialFile(gamePath, script); // a file that cannot be read gives no statements
    return FromScript(script, graphics, gamePath);
}

// A statement that fails is logged and the following ones are still applied, so the caller gets a
// material even from a script with errors.
std::unique_ptr<CMaterial> CMaterial::FromScript(const MaterialScript& script, CGraphics& graphics,
                                                 const std::string& name)
{
    auto material = std::make_unique<CMaterial>(graphics);
    material->Name_ = name;
    for (const MaterialStatement& statement : script.statements)
    {
        material->Apply(statement);
    }
    material->CloseOpenBlock("at the end of the file", 0);
    return material;
}

// Ends a recording that has no "end" of its own; what was recorded so far becomes an ordinary
// subset. A line of 0 leaves the line number out of the message.
void CMaterial::CloseOpenBlock(const char* where, int line)
{
    if (!OpenBlock_)
    {
        return;
    }
    LogError(Source(Name_) + "\"begin\" on line " + std::to_string(OpenBlockLine_) +
             " has no \"end\" " + where + (line > 0 ? " (line " + std::to_string(line) + ")" : "") +
             "; the block is closed there");
    NPlatform::CEffect* effect = OpenBlock_;
    EndSubset(*effect);
}

// The cap counts different names, not uses: a name already listed takes no further place and still
// works after the cap is reached. Beyond it the result is null, and the error is logged once per
// material.
NPlatform::TexturePtr CMaterial::RenderTargetNamed(const std::string& name, int line)
{
    if (std::find(RenderTargetNames_.begin(), RenderTargetNames_.end(), name) ==
        RenderTargetNames_.end())
    {
        if (RenderTargetNames_.size() >= kMaxRenderTargets)
        {
            if (!TargetCapTold_)
            {
                LogError(Source(Name_) + "more than " + std::to_string(kMaxRenderTargets) +
                         " render targets; \"" + name + "\" on line " + std::to_string(line) +
                         " and every further one are not made");
                TargetCapTold_ = true;
            }
            return nullptr;
        }
        RenderTargetNames_.push_back(name);
    }
    return Graphics_.GetRenderTarget(name, NPlatform::TextureFormat::A8R8G8B8);
}

void CMaterial::Apply(const MaterialStatement& statement)
{
    if (statement.op == MaterialOp::Shader)
    {
        CloseOpenBlock("before the next \"shader\"", statement.line);
        SelectShader(statement.name);
        return;
    }
    // Needs no effect, so a render target may be chosen before the first "shader"; it is kept in
    // Current_ until a subset is made.
    if (statement.op == MaterialOp::RenderTarget)
    {
        SelectRenderTarget(statement.name, statement.line);
        return;
    }
    NPlatform::CEffect* effect = Current_.Effect;
    if (!effect)
    {
        // Before any "shader" (or after one whose effect did not compile) there is nothing to
        // record into; the statement's operands were read with it.
        return;
    }
    switch (statement.op)
    {
    case MaterialOp::Begin:
        if (NPlatform::Failed(effect->BeginParameterBlock()))
        {
            LogError("Material: Unable to begin parameter block");
        }
        else
        {
            // Set only when the recording really began, so that CloseOpenBlock does not end one
            // that never started.
            OpenBlock_ = effect;
            OpenBlockLine_ = statement.line;
        }
        break;
    case MaterialOp::Technique:
        // The technique is not part of the recorded block. It is held in Current_ and copied into
        // every subset made until another one is chosen.
        Current_.Technique = effect->GetTechniqueByName(statement.name);
        if (Current_.Technique < 0)
        {
            LogError("Material: Unable to set technique");
        }
        break;
    case MaterialOp::Float:
    case MaterialOp::Float3:
    case MaterialOp::Float4:
    case MaterialOp::Float4x4:
        SetFloatConstant(*effect, statement);
        break;
    case MaterialOp::Texture:
        SetPaintTexture(*effect, statement);
        break;
    case MaterialOp::RtTexture:
        SetRenderTargetTexture(*effect, statement);
        break;
    case MaterialOp::End:
        EndSubset(*effect);
        break;
    default:
        break;
    }
}

// When no effect is found the pointer becomes null, and Apply then skips everything but "shader"
// and render target statements until a later "shader" succeeds.
void CMaterial::SelectShader(const std::string& file)
{
    CShaderManager* shaders = Graphics_.GetShaderManager();
    Current_.Effect = shaders ? shaders->GetEffect(file) : nullptr;
    Current_.ShaderFile = file;
}

void CMaterial::SelectRenderTarget(const std::string& name, int line)
{
    // The word NULL selects no render target; a name refused by the cap ends up as null as well.
    Current_.RenderTarget = name == "NULL" ? nullptr : RenderTargetNamed(name, line);
}

void CMaterial::SetFloatConstant(NPlatform::CEffect& effect, const MaterialStatement& statement)
{
    const float* v = statement.values;
    NPlatform::Result result = NPlatform::kOk;
    if (statement.op == MaterialOp::Float)
    {
        result = effect.SetFloat(statement.name, v[0]);
    }
    else if (statement.op == MaterialOp::Float3)
    {
        result = effect.SetFloatArray(statement.name, v, 3);
    }
    else if (statement.op == MaterialOp::Float4)
    {
        result = effect.SetVector(statement.name, NMath::Vector4(v[0], v[1], v[2], v[3]));
    }
    else
    {
        NMath::Matrix m;
        for (int i = 0; i < 16; ++i)
        {
            // The sixteen values fill the matrix row by row: v[6] goes to row 1, column 2.
            m.m[i / 4][i % 4] = v[i];
        }
        result = effect.SetMatrix(statement.name, m);
    }
    if (NPlatform::Failed(result))
    {
        LogError("Material: Unable to set float constant");
    }
}

void CMaterial::SetPaintTexture(NPlatform::CEffect& effect, const MaterialStatement& statement)
{
    NPlatform::TexturePtr texture = Graphics_.LoadPaintTarget(statement.value);
    if (texture)
    {
        // Every successful load is noted once, even for the same image twice, so that
        // ReleaseSubsets makes one release for each load.
        PaintTargets_.push_back(texture);
    }
    // SetTexture comes first in the condition so that it runs even for a null texture; the missing
    // image is then reported as an error too.
    if (NPlatform::Failed(effect.SetTexture(statement.name, texture)) || !texture)
    {
        LogError("Material: Unable to set texture");
    }
}

void CMaterial::SetRenderTargetTexture(NPlatform::CEffect& effect,
                                       const MaterialStatement& statement)
{
    NPlatform::TexturePtr target = RenderTargetNamed(statement.value, statement.line);
    if (NPlatform::Failed(effect.SetTexture(statement.name, target)) || !target)
    {
        LogError("CMaterial: Unable to set rttexture constant");
    }
}

void CMaterial::EndSubset(NPlatform::CEffect& effect)
{
    // A copy, so the next block starts from the same technique, render target and effect unless
    // the script changes them.
    MaterialSubset subset = Current_;
    // The block of the effect that recorded it (a "shader" between them changes Current_).
    if (OpenBlock_)
    {
        subset.Effect = OpenBlock_;
    }
    subset.Block = effect.EndParameterBlock();
    // Without this, CloseOpenBlock would take the finished block for an open one and end it a
    // second time.
    OpenBlock_ = nullptr;
    Subsets_.push_back(std::move(subset));
}

// An index outside the range gives the last subset: with two subsets, both 5 and -1 return the
// second. The pointer leads into Subsets_ and is no longer valid after ReleaseSubsets.
const MaterialSubset* CMaterial::GetSubset(int index) const
{
    if (Subsets_.empty())
    {
        LogError("Material: No loaded subsets");
        return nullptr;
    }
    if (index < 0 || std::size_t(index) >= Subsets_.size())
    {
        return &Subsets_.back();
    }
    return &Subsets_[std::size_t(index)];
}

void CMaterial::ReleaseSubsets()
{
    for (const MaterialSubset& subset : Subsets_)
    {
        // A block belongs to the effect that recorded it and must be deleted there; a handle of 0
        // means there is none. This has to happen before the list is cleared, which would lose the
        // handles.
        if (subset.Effect && subset.Block != 0)
        {
            subset.Effect->DeleteParameterBlock(subset.Block);
        }
    }
    Subsets_.clear();
    for (const NPlatform::TexturePtr& target : PaintTargets_)
    {
        Graphics_.ReleasePaintTarget(target);
    }
    // With both lists empty a repeated call releases nothing twice, which matters because the
    // destructor calls this method again.
    PaintTargets_.clear();
    Current_ = MaterialSubset{};
    OpenBlock_ = nullptr;
}
} // namespace NGraphics
