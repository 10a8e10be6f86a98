#pragma once
// A material: how to draw each mesh container of a mesh, by container index. Each subset is
// an effect with a technique, a parameter block recorded from the material file and an
// optional render target. The renderer's material cache loads each file once; the shader
// manager routes jobs by a subset's effect file name and the draws apply the technique and
// the block.

#include "graphics/MaterialScript.h"
#include "platform/graphics/Effect.h"
#include "platform/graphics/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace NGraphics
{
class CGraphics;

struct MaterialSubset
{
    // Owned by the shader manager; null when the effect file did not compile.
    NPlatform::CEffect* Effect = nullptr;
    // The routing key of the shader manager ("CelShader.fx").
    std::string ShaderFile;
    NPlatform::TexturePtr RenderTarget;
    int Technique = -1;
    NPlatform::ParameterBlock Block = 0;
};

class CMaterial
{
public:
    explicit CMaterial(CGraphics& graphics) : Graphics_(graphics) {}
    ~CMaterial();
    CMaterial(const CMaterial&) = delete;
    CMaterial& operator=(const CMaterial&) = delete;

    // Reads a material file (game path). Never null: a file that cannot be read gives a
    // material without subsets ("Material: Unable to open file" logged).
    static std::unique_ptr<CMaterial> Load(const std::string& gamePath, CGraphics& graphics);
    // Applies already read statements (Load's second half).
    static std::unique_ptr<CMaterial> FromScript(const MaterialScript& script, CGraphics& graphics);

    // The subset at the index, the last one past the end; null with "Material: No loaded
    // subsets" logged when there is none.
    const MaterialSubset* GetSubset(int index) const;
    std::size_t GetSubsetCount() const { return Subsets_.size(); }
    // Deletes the parameter blocks from their effects, lets go of the material's own paint
    // targets and empties the subsets.
    void ReleaseSubsets();

private:
    // One statement of the file, by its kind.
    void Apply(const MaterialStatement& statement);
    // "shader": the effect the following statements record into.
    void SelectShader(const std::string& file);
    // "rendertarget": where the following subsets draw ("NULL": the current target).
    void SelectRenderTarget(const std::string& name);
    // "float", "float3", "float4", "float4x4".
    void SetFloatConstant(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "texture": a paint target of the image, kept by the material.
    void SetPaintTexture(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "rttexture": a render target by name.
    void SetRenderTargetTexture(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "end": the recorded block becomes a subset.
    void EndSubset(NPlatform::CEffect& effect);

    CGraphics& Graphics_;
    std::vector<MaterialSubset> Subsets_;
    // The paint targets made by "texture" statements: the material's own, one to one.
    std::vector<NPlatform::TexturePtr> PaintTargets_;
    // The reader's state, carried from one subset to the next.
    MaterialSubset Current_;
};
} // namespace NGraphics
