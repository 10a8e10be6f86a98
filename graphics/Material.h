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

    // The render targets one material may name ("rendertarget", "rttexture"); each is a
    // picture of the screen's size, so a file naming hundreds asked for gigabytes.
    static constexpr std::size_t kMaxRenderTargets = 8;

    // Reads a material file (game path). Never null: a file that cannot be read gives a
    // material without subsets ("Material: Unable to open file" logged).
    static std::unique_ptr<CMaterial> Load(const std::string& gamePath, CGraphics& graphics);
    // Applies already read statements (Load's second half); name is the file, for the log.
    // A "begin" left open (by the end of the file or a new "shader") is closed as "end"
    // would close it, and logged: an effect left recording would take every later draw's
    // parameters into the block.
    static std::unique_ptr<CMaterial> FromScript(const MaterialScript& script, CGraphics& graphics,
                                                 const std::string& name = {});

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
    void SelectRenderTarget(const std::string& name, int line);
    // "float", "float3", "float4", "float4x4".
    void SetFloatConstant(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "texture": a paint target of the image, kept by the material.
    void SetPaintTexture(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "rttexture": a render target by name.
    void SetRenderTargetTexture(NPlatform::CEffect& effect, const MaterialStatement& statement);
    // "end": the recorded block becomes a subset.
    void EndSubset(NPlatform::CEffect& effect);
    // Closes a block still open where it should not be (why: where), logging it.
    void CloseOpenBlock(const char* where, int line);
    // The render target of the name, unless it would be one more than kMaxRenderTargets.
    NPlatform::TexturePtr RenderTargetNamed(const std::string& name, int line);

    CGraphics& Graphics_;
    std::vector<MaterialSubset> Subsets_;
    // The paint targets made by "texture" statements: the material's own, one to one.
    std::vector<NPlatform::TexturePtr> PaintTargets_;
    // The reader's state, carried from one subset to the next.
    MaterialSubset Current_;
    // The effect recording a block ("begin" without its "end" yet), or null.
    NPlatform::CEffect* OpenBlock_ = nullptr;
    int OpenBlockLine_ = 0;
    // The render targets named so far, and whether the refusal past the cap was told.
    std::vector<std::string> RenderTargetNames_;
    bool TargetCapTold_ = false;
    // The file, for the log ("Material <file>: ..."); empty for text of no file.
    std::string Name_;
};
} // namespace NGraphics
