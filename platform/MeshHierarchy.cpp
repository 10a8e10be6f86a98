// Frame look-up and software skinning.

#include "platform/MeshHierarchy.h"

#include "core/NMath.h"

namespace NPlatform
{
SFrame::~SFrame()
{
    // Long sibling chains would recurse once per sibling; unlink them iteratively.
    std::unique_ptr<SFrame> s = std::move(sibling);
    while (s)
    {
        // The next sibling is taken out before the frame is destroyed, so that frame's own
        // destructor finds no chain to follow. Children are still destroyed by recursion, one
        // level per tree depth.
        std::unique_ptr<SFrame> next = std::move(s->sibling);
        s.reset();
        s = std::move(next);
    }
}

// Siblings are walked in the loop and only children recurse, so stack use grows with the tree's
// depth, not its width. When names repeat, the first match in this order wins.
SFrame* FindFrame(SFrame* root, const std::string& name)
{
    for (SFrame* f = root; f != nullptr; f = f->sibling.get())
    {
        if (f->name == name)
        {
            return f;
        }
        if (SFrame* found = FindFrame(f->firstChild.get(), name))
        {
            return found;
        }
    }
    return nullptr;
}

std::size_t CountFrames(const SFrame* root)
{
    std::size_t n = 0;
    for (const SFrame* f = root; f != nullptr; f = f->sibling.get())
    {
        // The root's own siblings count too. A root with two children, one of which has a child,
        // gives 1 + (2 + 1) = 4.
        n += 1 + CountFrames(f->firstChild.get());
    }
    return n;
}

// Works in two passes: every bone adds its share to m_Blend, then the sums are written to dst. The
// scratch belongs to the skin, so two calls on the same skin must not overlap, although the method
// is const.
Result CSkinInfo::UpdateSkinnedMesh(const NMath::Matrix* boneTransforms, const CMesh& src,
                                    CMesh& dst) const
{
    // The block copy further down uses src's size for dst, so it relies on this check.
    if (boneTransforms == nullptr || !SameLayout(src.GetLayout(), dst.GetLayout()) ||
        src.GetNumVertices() != dst.GetNumVertices())
    {
        return kErrInvalidCall;
    }
    const std::uint32_t n = src.GetNumVertices();
    m_Blend.assign(n, Blend{});
    for (std::uint32_t b = 0; b < m_Bones.size(); ++b)
    {
        const Bone& bone = m_Bones[b];
        const NMath::Matrix& m = boneTransforms[b];
        for (std::size_t k = 0; k < bone.vertices.size() && k < bone.weights.size(); ++k)
        {
            const std::uint32_t v = bone.vertices[k];
            const float w = bone.weights[k];
            // A bone may name vertices the mesh does not have; they are skipped before m_Blend is
            // indexed.
            if (v >= n || w == 0.0f)
            {
                continue;
            }
            Blend& blend = m_Blend[v];
            // Weights 0.75 and 0.25 on x = 2 and x = 6 give 1.5 + 1.5 = 3. The sum is not divided
            // by the total weight, so a vertex's weights are expected to add up to 1.
            blend.position += NMath::TransformCoord(src.GetPosition(v), m) * w;
            blend.normal += NMath::TransformNormal(src.GetVector(VertexUsage::Normal, v), m) * w;
            blend.tangent += NMath::TransformNormal(src.GetVector(VertexUsage::Tangent, v), m) * w;
            blend.binormal +=
                NMath::TransformNormal(src.GetVector(VertexUsage::Binormal, v), m) * w;
            blend.weight += w;
        }
    }
    // Copying everything first carries over unskinned data such as texture coordinates; it must
    // come before the writes below, which it would otherwise undo.
    std::copy(src.VertexData(), src.VertexData() + std::size_t(n) * src.GetStride(),
              dst.VertexDataForWrite());
    for (std::uint32_t v = 0; v < n; ++v)
    {
        const Blend& blend = m_Blend[v];
        if (blend.weight == 0.0f)
        {
            continue;
        }
        dst.SetVector(VertexUsage::Position, v, blend.position);
        // A weighted sum of differing unit directions is shorter than 1, hence the normalizing.
        dst.SetVector(VertexUsage::Normal, v, NMath::Normalize(blend.normal));
        dst.SetVector(VertexUsage::Tangent, v, NMath::Normalize(blend.tangent));
        dst.SetVector(VertexUsage::Binormal, v, NMath::Normalize(blend.binormal));
    }
    return kOk;
}
} // namespace NPlatform
