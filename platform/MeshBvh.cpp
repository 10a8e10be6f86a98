// Median-split bounding-volume tree over face centroids; stack traversal, near child first.

#include "platform/MeshBvh.h"

#include "core/NMath.h"
#include "platform/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NPlatform
{
namespace
{
constexpr std::uint32_t kLeafFaces = 4;

// Where the ray is inside the box, as [tNear, tFar]; false when it misses it or the box
// lies wholly behind the origin. Axes the ray runs parallel to are tested directly (a
// 0 x infinity product would otherwise give NaN).
bool RayBox(const NMath::Vector3& o, const NMath::Vector3& inv, const NMath::Vector3& d,
            const NMath::Vector3& lo, const NMath::Vector3& hi, float limit, float& tNear)
{
    float t0 = 0.0f, t1 = limit;
    for (int a = 0; a < 3; ++a)
    {
        if (d[a] == 0.0f)
        {
            if (o[a] < lo[a] || o[a] > hi[a])
            {
                return false;
            }
            continue;
        }
        float ta = (lo[a] - o[a]) * inv[a];
        float tb = (hi[a] - o[a]) * inv[a];
        if (ta > tb)
        {
            std::swap(ta, tb);
        }
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
        {
            return false;
        }
    }
    tNear = t0;
    return true;
}
} // namespace

CMeshBvh::CMeshBvh(const CMesh& mesh)
{
    const std::uint32_t faces = mesh.GetNumFaces();
    const std::uint16_t* idx = mesh.IndexData();
    m_Corners.resize(std::size_t(faces) * 3);
    m_Centroids.resize(faces);
    m_Faces.reserve(faces);
    for (std::uint32_t f = 0; f < faces; ++f)
    {
        bool valid = true;
        for (int k = 0; k < 3; ++k)
        {
            const std::uint16_t i = idx[std::size_t(f) * 3 + k];
            valid = valid && i < mesh.GetNumVertices();
            m_Corners[std::size_t(f) * 3 + k] = mesh.GetPosition(i);
        }
        if (!valid)
        {
            continue; // the brute-force loop skips such faces too
        }
        m_Centroids[f] = (m_Corners[std::size_t(f) * 3] + m_Corners[std::size_t(f) * 3 + 1] +
                          m_Corners[std::size_t(f) * 3 + 2]) /
                         3.0f;
        m_Faces.push_back(f);
    }
    m_Nodes.reserve(2 * (m_Faces.size() / kLeafFaces + 1));
    m_Nodes.push_back({});
    Build(0, 0, std::uint32_t(m_Faces.size()));
}

void CMeshBvh::Build(std::uint32_t node, std::uint32_t first, std::uint32_t count)
{
    NMath::Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max());
    NMath::Vector3 hi = -lo;
    for (std::uint32_t i = first; i < first + count; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            const NMath::Vector3& p = m_Corners[std::size_t(m_Faces[i]) * 3 + k];
            lo = NMath::Minimize(lo, p);
            hi = NMath::Maximize(hi, p);
        }
    }
    // Widen by a relative margin: the triangle test may accept a point a few ulps outside
    // the exact triangle, and such a hit must still lie inside its box.
    const NMath::Vector3 ext = hi - lo;
    const float scale =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                  std::fabs(hi.y), std::fabs(hi.z), ext.x, ext.y, ext.z, 1.0f});
    const float margin = scale * 1e-4f;
    m_Nodes[node].lo = lo - NMath::Vector3(margin, margin, margin);
    m_Nodes[node].hi = hi + NMath::Vector3(margin, margin, margin);
    if (count <= kLeafFaces)
    {
        m_Nodes[node].first = first;
        m_Nodes[node].count = count;
        return;
    }
    int axis = 0;
    if (ext.y > ext.x && ext.y >= ext.z)
    {
        axis = 1;
    }
    else if (ext.z > ext.x && ext.z > ext.y)
    {
        axis = 2;
    }
    const std::uint32_t half = count / 2;
    std::nth_element(m_Faces.begin() + first, m_Faces.begin() + first + half,
                     m_Faces.begin() + first + count,
                     [this, axis](std::uint32_t a, std::uint32_t b)
                     { return m_Centroids[a][axis] < m_Centroids[b][axis]; });
    const std::uint32_t left = std::uint32_t(m_Nodes.size());
    m_Nodes.push_back({});
    m_Nodes.push_back({});
    m_Nodes[node].first = left;
    m_Nodes[node].count = 0;
    Build(left, first, half);
    Build(left + 1, first + half, count - half);
}

bool CMeshBvh::Intersect(const NMath::Vector3& origin, const NMath::Vector3& direction,
                         MeshHit& hit) const
{
    if (m_Faces.empty())
    {
        return false;
    }
    const NMath::Vector3 inv(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    // A median split is balanced: the depth is about log2(faces / 4), far below 64.
    std::uint32_t stack[64];
    int top = 0;
    float tn;
    if (!RayBox(origin, inv, direction, m_Nodes[0].lo, m_Nodes[0].hi, best, tn))
    {
        return false;
    }
    stack[top++] = 0;
    while (top > 0)
    {
        const Node& n = m_Nodes[stack[--top]];
        if (n.count > 0)
        {
            for (std::uint32_t i = n.first; i < n.first + n.count; ++i)
            {
                const std::uint32_t f = m_Faces[i];
                const NMath::Vector3* c = &m_Corners[std::size_t(f) * 3];
                float t, u, v;
                if (IntersectTriangle(origin, direction, c[0], c[1], c[2], t, u, v) &&
                    (!found || t < best || (t == best && f < hit.face)))
                {
                    hit = {f, u, v, t};
                    best = t;
                    found = true;
                }
            }
            continue;
        }
        float tl, tr;
        const bool hl =
            RayBox(origin, inv, direction, m_Nodes[n.first].lo, m_Nodes[n.first].hi, best, tl);
        const bool hr = RayBox(origin, inv, direction, m_Nodes[n.first + 1].lo,
                               m_Nodes[n.first + 1].hi, best, tr);
        if (hl && hr)
        {
            // Far child first on the stack so that the near one is searched first.
            if (tl <= tr)
            {
                stack[top++] = n.first + 1;
                stack[top++] = n.first;
            }
            else
            {
                stack[top++] = n.first;
                stack[top++] = n.first + 1;
            }
        }
        else if (hl)
        {
            stack[top++] = n.first;
        }
        else if (hr)
        {
            stack[top++] = n.first + 1;
        }
    }
    return found;
}
} // namespace NPlatform
