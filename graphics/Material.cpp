// Applying a material file's statements to the effects: subsets, techniques, parameter
// blocks, textures and render targets.

#include "graphics/Material.h"

#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/Graphics.h"

namespace NGraphics
{
CMaterial::~CMaterial()
{
    ReleaseSubsets();
}

std::unique_ptr<CMaterial> CMaterial::Load(const std::string& gamePath, CGraphics& graphics)
{
    MaterialScript script;
    ParseMaterialFile(gamePath, script); // a file that cannot be read gives no statements
    return FromScript(script, graphics);
}

std::unique_ptr<CMaterial> CMaterial::FromScript(const MaterialScript& script, CGraphics& graphics)
{
    auto material = std::make_unique<CMaterial>(graphics);
    for (const MaterialStatement& statement : script.statements)
    {
        material->Apply(statement);
    }
    return material;
}

void CMaterial::Apply(const MaterialStatement& statement)
{
    if (statement.op == MaterialOp::Shader)
    {
        SelectShader(statement.name);
        return;
    }
    if (statement.op == MaterialOp::RenderTarget)
    {
        SelectRenderTarget(statement.name);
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
        break;
    case MaterialOp::Technique:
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

void CMaterial::SelectShader(const std::string& file)
{
    CShaderManager* shaders = Graphics_.GetShaderManager();
    Current_.Effect = shaders ? shaders->GetEffect(file) : nullptr;
    Current_.ShaderFile = file;
}

void CMaterial::SelectRenderTarget(const std::string& name)
{
    Current_.RenderTarget =
        name == "NULL" ? nullptr
                       : Graphics_.GetRenderTarget(name, NPlatform::TextureFormat::A8R8G8B8);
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
        PaintTargets_.push_back(texture);
    }
    if (NPlatform::Failed(effect.SetTexture(statement.name, texture)) || !texture)
    {
        LogError("Material: Unable to set texture");
    }
}

void CMaterial::SetRenderTargetTexture(NPlatform::CEffect& effect,
                                       const MaterialStatement& statement)
{
    NPlatform::TexturePtr target =
        Graphics_.GetRenderTarget(statement.value, NPlatform::TextureFormat::A8R8G8B8);
    if (NPlatform::Failed(effect.SetTexture(statement.name, target)) || !target)
    {
        LogError("CMaterial: Unable to set rttexture constant");
    }
}

void CMaterial::EndSubset(NPlatform::CEffect& effect)
{
    MaterialSubset subset = Current_;
    subset.Block = effect.EndParameterBlock();
    Subsets_.push_back(std::move(subset));
}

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
    PaintTargets_.clear();
    Current_ = MaterialSubset{};
}
} // namespace NGraphics
