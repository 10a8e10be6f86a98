// Frame look-up and software skinning.

#include "platform/MeshHierarchy.h"

#include "framework/NMath.h"

#include <vector>

namespace NPlatform
{
SFrame::~SFrame()
{
    // Long sibling chains would recurse once per sibling; unlink them iteratively.
    std::unique_ptr<SFrame> s = std::move(sibling);
    while (s)
    {
        std::unique_ptr<SFrame> next = std::move(s->sibling);
        s.reset();
        s = std::move(next);
    }
}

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
        n += 1 + CountFrames(f->firstChild.get());
    }
    return n;
}

Result CSkinInfo::UpdateSkinnedMesh(const NMath::Matrix* boneTransforms, const CMesh& src,
                                    CMesh& dst) const
{
    if (boneTransforms == nullptr || !SameLayout(src.GetLayout(), dst.GetLayout()) ||
        src.GetNumVertices() != dst.GetNumVertices())
    {
        return kErrInvalidCall;
    }
    const std::uint32_t n = src.GetNumVertices();
    std::vector<NMath::Vector3> pos(n), nor(n), tan(n), bin(n);
    std::vector<float> total(n, 0.0f);
    for (std::uint32_t b = 0; b < m_Bones.size(); ++b)
    {
        const Bone& bone = m_Bones[b];
        const NMath::Matrix& m = boneTransforms[b];
        for (std::size_t k = 0; k < bone.vertices.size() && k < bone.weights.size(); ++k)
        {
            const std::uint32_t v = bone.vertices[k];
            const float w = bone.weights[k];
            if (v >= n || w == 0.0f)
            {
                continue;
            }
            pos[v] += NMath::TransformCoord(src.GetPosition(v), m) * w;
            nor[v] += NMath::TransformNormal(src.GetVector(VertexUsage::Normal, v), m) * w;
            tan[v] += NMath::TransformNormal(src.GetVector(VertexUsage::Tangent, v), m) * w;
            bin[v] += NMath::TransformNormal(src.GetVector(VertexUsage::Binormal, v), m) * w;
            total[v] += w;
        }
    }
    std::copy(src.VertexData(), src.VertexData() + std::size_t(n) * src.GetStride(),
              dst.VertexDataForWrite());
    for (std::uint32_t v = 0; v < n; ++v)
    {
        if (total[v] == 0.0f)
        {
            continue;
        }
        dst.SetVector(VertexUsage::Position, v, pos[v]);
        dst.SetVector(VertexUsage::Normal, v, NMath::Normalize(nor[v]));
        dst.SetVector(VertexUsage::Tangent, v, NMath::Normalize(tan[v]));
        dst.SetVector(VertexUsage::Binormal, v, NMath::Normalize(bin[v]));
    }
    return kOk;
}
} // namespace NPlatform
