// The paint splats (PaintSplats.h): queuing a splat at a ray's hit on a mesh, and the paint
// pass that stamps the queued splats into their paint targets.
//
// The pass draws each splat image as a quad in the target's pixels (a y-down orthographic
// projection, so texel row y = height x v is where a coordinate v lands: the row the buff
// detection reads back). "Paint.fx" blends the image's alpha times the paint colour over the
// target with culling off (mirrored sizes flip the quad's winding) and never samples the
// target it draws into. Paint targets are drawn without the depth buffer.

#include "graphics/Graphics.h"

#include "core/GameSettings.h"
#include "core/Globals.h"
#include "core/NMath.h"
#include "core/ReportHelpers.h"
#include "graphics/MeshComponent.h"
#include "graphics/MeshTextureCoord.h"
#include "object/ComponentType.h"
#include "object/GameObject.h"
#include "object/ObjectFactory.h"
#include "platform/Random.h"

#include <algorithm>
#include <numeric>

namespace NGraphics
{
namespace
{
constexpr const char* kPaintEffect = "Paint.fx";
constexpr const char* kPaintTechnique = "Paint";

// The paint quad's vertex (g_pPaintQuadDeclaration): position, the splat image's
// coordinate, and the coordinate of the same point on a back-buffer-sized image.
struct SPaintVertex
{
    float X, Y, Z;
    float U0, V0;
    float U1, V1;
};
static_assert(sizeof(SPaintVertex) == 28);

NObject::CGameObject* FindObject(std::int32_t id)
{
    return g_pObjectFactory ? g_pObjectFactory->GetObjectByID(id) : nullptr;
}

NMath::Vector4 ColourOf(std::uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float((argb >> 24) & 0xFF) / 255.0f};
}
} // namespace

void CGraphics::AddPaintSplat(NObject::CGameObject* object, const Physics_::Ray& ray,
                              const std::string& splatName, std::uint32_t colour, float rotation,
                              const NMath::Vector2& size)
{
    if (!object || g_Settings.bDeviceLost)
    {
        return;
    }
    // Only an object's own paint target is drawn into: a mesh that is not paintable shows a
    // cached texture that other objects share.
    const NObject::CMeshComponent* mesh = MeshWithInstance(*object);
    if (!mesh || !mesh->IsPaintable() || !mesh->GetTexture() ||
        !mesh->GetTexture()->IsRenderTarget())
    {
        return;
    }
    NMath::Vector2 uv;
    if (!RayToTextureCoord(*object, ray, uv))
    {
        return;
    }
    const float f = float(1u << std::min(TextureScaleLevel, 30u));
    SPaintSplatRecord& record = PendingSplats_.emplace_back();
    record.Target = mesh->GetTexture();
    record.Textures.push_back(GetTexture(splatName));
    record.Color = colour;
    record.U = uv.x;
    record.V = uv.y;
    record.Rotation = rotation;
    record.Width = size.x / f;
    record.Height = size.y / f;
    record.PaintScaleX = mesh->GetPaintScaleX();
    record.PaintScaleY = mesh->GetPaintScaleY();
    record.ObjectId = object->GetId();
}

void CGraphics::PaintPass()
{
    if (PendingSplats_.empty())
    {
        return;
    }
    // One run per target, the records of a target in the order requested.
    SplatOrder_.resize(PendingSplats_.size());
    std::iota(SplatOrder_.begin(), SplatOrder_.end(), 0u);
    std::stable_sort(SplatOrder_.begin(), SplatOrder_.end(),
                     [this](std::uint32_t a, std::uint32_t b)
                     {
                         return std::less<const NPlatform::CTexture*>()(
                             PendingSplats_[a].Target.get(), PendingSplats_[b].Target.get());
                     });
    for (std::size_t first = 0; first < SplatOrder_.size();)
    {
        const NPlatform::CTexture* target = PendingSplats_[SplatOrder_[first]].Target.get();
        std::size_t last = first + 1;
        while (last < SplatOrder_.size() &&
               PendingSplats_[SplatOrder_[last]].Target.get() == target)
        {
            ++last;
        }
        // A target whose object has died (or is gone) is dropped with all its splats.
        const NObject::CGameObject* object =
            FindObject(PendingSplats_[SplatOrder_[first]].ObjectId);
        if (object && !object->IsDead())
        {
            RenderSplats(first, last);
        }
        first = last;
    }
    PendingSplats_.clear();
}

void CGraphics::RenderSplats(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i)
    {
        const SPaintSplatRecord& record = PendingSplats_[SplatOrder_[i]];
        const float tw = float(record.Target->GetWidth());
        const float th = float(record.Target->GetHeight());
        const float pw = record.PaintScaleX * record.Width * kSplatPixelsPerUnit;
        const float ph = record.PaintScaleY * record.Height * kSplatPixelsPerUnit;
        // Pixel coordinates of the target, y downwards.
        const NMath::Matrix projection = NMath::OrthoOffCenterLH(0.0f, tw, th, 0.0f, 0.0f, 1.0f);
        const NMath::Vector4 colour = ColourOf(record.Color);
        for (const NPlatform::TexturePtr& image : record.Textures)
        {
            if (!image)
            {
                LogError("Splat texture not found");
                continue;
            }
            const float sw = float(image->GetWidth()), sh = float(image->GetHeight());
            // The image scaled to pw x ph and turned about its centre, centred on the hit
            // texel (tw u, th v).
            const NMath::Vector2 scaling(pw / sw, ph / sh);
            const NMath::Vector2 centre(sw / 2.0f, sh / 2.0f);
            const NMath::Vector2 position(tw * record.U - sw / 2.0f, th * record.V - sh / 2.0f);
            const NMath::Matrix transform = NMath::Transformation2D(
                &centre, 0.0f, &scaling, &centre, record.Rotation, &position);
            RenderSplat(record.Target, image, transform, projection, colour);
        }
        NObject::CGameObject* object = FindObject(record.ObjectId);
        if (object && object->HasComponent(NObject::COMPONENT_PAINT_DETECTION) && PaintListener_)
        {
            PaintListener_->OnPaintStamped(*object);
        }
    }
}

NPlatform::Result CGraphics::RenderSplat(const NPlatform::TexturePtr& target,
                                         const NPlatform::TexturePtr& image,
                                         const NMath::Matrix& transform,
                                         const NMath::Matrix& projection,
                                         const NMath::Vector4& colour)
{
    NPlatform::CEffect* effect = ShaderManager_ ? ShaderManager_->GetEffect(kPaintEffect) : nullptr;
    if (!effect)
    {
        return NPlatform::kErrFail;
    }
    if (!target || !image)
    {
        LogError("Failed to get surface from a paint target.");
        return NPlatform::kErrInvalidCall;
    }
    const NPlatform::TexturePtr previousTarget = Device_.GetRenderTarget();
    NPlatform::Result result =
        Device_.SetRenderTarget(target, NPlatform::CRenderDevice::ETargetDepth::kNone);
    if (NPlatform::Failed(result))
    {
        LogError("Failed to set render target");
        return result;
    }
    const int technique = effect->GetTechniqueByName(kPaintTechnique);
    if (technique >= 0)
    {
        effect->SetTechnique(technique);
    }
    // "BaseTex" (the target itself) is left unbound: the target is being drawn into, and
    // sampling it too would be a feedback loop.
    effect->SetTexture("PaintTex", image);
    effect->SetVector("PaintColor", colour);
    effect->SetMatrix("WorldViewProjection", NMath::Multiply(transform, projection));
    NMath::Matrix targetUV = transform;
    targetUV.m[3][0] = 0.0f;
    targetUV.m[3][1] = 0.0f;
    effect->SetMatrix("TransformTargetUV", targetUV);

    // The quad's second coordinates: the same corners on a back-buffer-sized image, running
    // from vb at the quad's top edge to va at its bottom edge.
    const float sw = float(image->GetWidth()), sh = float(image->GetHeight());
    const float bw = float(std::max(1u, g_Settings.uScreenWidth));
    const float bh = float(std::max(1u, g_Settings.uScreenHeight));
    const float tx = transform.m[3][0], ty = transform.m[3][1];
    const float ua = tx / bw, ub = (tx + sw) / bw, va = ty / bh, vb = (ty + sh) / bh;
    const SPaintVertex quad[6] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, ua, vb}, {0.0f, sh, 0.0f, 0.0f, 1.0f, ua, va},
        {sw, 0.0f, 0.0f, 1.0f, 0.0f, ub, vb},   {sw, sh, 0.0f, 1.0f, 1.0f, ub, va},
        {sw, 0.0f, 0.0f, 1.0f, 0.0f, ub, vb},   {0.0f, sh, 0.0f, 0.0f, 1.0f, ua, va},
    };

    const NPlatform::CVertexDeclaration* previousDeclaration = Device_.GetVertexDeclaration();
    Device_.SetVertexDeclaration(g_pPaintQuadDeclaration);
    unsigned passes = 0;
    result = effect->Begin(&passes);
    for (unsigned pass = 0; NPlatform::Succeeded(result) && pass < passes; ++pass)
    {
        effect->BeginPass(pass);
        const NPlatform::Result drawn = Device_.DrawPrimitiveUP(
            NPlatform::PrimitiveType::TriangleList, 2, quad, int(sizeof(SPaintVertex)));
        if (NPlatform::Failed(drawn))
        {
            CheckHResult(drawn);
            result = drawn;
        }
        effect->EndPass();
    }
    effect->End();
    Device_.SetVertexDeclaration(previousDeclaration);
    if (NPlatform::Failed(Device_.SetRenderTarget(previousTarget)))
    {
        LogError("Failed to reset render target to the previous one.");
    }
    return result;
}

void CGraphics::AddRandomSplatTexture(std::vector<NPlatform::TexturePtr>& textures)
{
    const int kind = NPlatform::Rand() * 2 / (NPlatform::kRandMax + 1);
    const int n = NPlatform::Rand() * 5 / (NPlatform::kRandMax + 1) + 1;
    const std::string name = std::string(kind == 1 ? "paintsplat_dense_" : "paintsplat_sparse_") +
                             std::to_string(n) + ".png";
    if (NPlatform::TexturePtr texture = GetTexture(name))
    {
        textures.push_back(std::move(texture));
    }
}
} // namespace NGraphics
