// Binned surface-area-heuristic tree over the faces, collapsed to four children a node;
// stack traversal, nearest children first, boxes skipped once they lie beyond the best hit.
//
// The four-wide tests use SSE where the compiler has it. The triangle packets go through the
// same operations as the scalar test in the same order (single-precision IEEE arithmetic
// either way), so every lane gets the scalar test's exact answer.

#include "platform/MeshBvh.h"

#include "core/NMath.h"
#include "platform/Mesh.h"
#include "platform/TriangleTest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace NPlatform
{
namespace
{
constexpr int kBins = 32;
constexpr std::uint32_t kMaxLeafFaces = 8;
// Deep enough for any mesh: from half of it on, nodes are cut at their median, so that no
// leaf at the limit holds more than a handful of faces. The traversal stack holds at most
// three entries a level.
constexpr int kMaxDepth = 48;
constexpr int kStackSize = 3 * kMaxDepth + 4;
// The heuristic's prices: a box test against a packet of four triangle tests.
constexpr float kBoxCost = 1.0f;
constexpr float kPacketCost = 1.5f;
constexpr float kBig = std::numeric_limits<float>::max();
// Stands in for a zero direction component in the box tests only: a ray that runs along a
// slab's planes then finds the slab at huge distances (never a NaN: 0 x infinity), which keeps
// the test conservative; the triangle test still sees the true direction.
constexpr float kTinyDirection = 1e-20f;

float Area(const NMath::Vector3& lo, const NMath::Vector3& hi)
{
    const NMath::Vector3 e = hi - lo;
    return e.x < 0.0f ? 0.0f : 2.0f * (e.x * e.y + e.y * e.z + e.z * e.x);
}

// Widened by a relative margin: the triangle test may accept a point a few ulps outside the
// exact triangle, and such a hit must still lie inside its box.
void Widen(NMath::Vector3& lo, NMath::Vector3& hi)
{
    const NMath::Vector3 ext = hi - lo;
    const float scale =
        std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                  std::fabs(hi.y), std::fabs(hi.z), ext.x, ext.y, ext.z, 1.0f});
    const float margin = scale * 1e-4f;
    lo = lo - NMath::Vector3(margin, margin, margin);
    hi = hi + NMath::Vector3(margin, margin, margin);
}

struct SRayData
{
    float O[3], D[3], Inv[3];
};

// Which of the node's four boxes the ray enters before limit, and where (tNear per slot).
unsigned EnterBoxes(const CMeshBvh::SWideNode& node, const SRayData& r, float limit, float* tNear)
{
#if defined(__SSE2__)
    const auto slab = [&](const float* lo, const float* hi, int a, __m128& t0, __m128& t1)
    {
        const __m128 inv = _mm_set1_ps(r.Inv[a]), o = _mm_set1_ps(r.O[a]);
        const __m128 ta = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(lo), o), inv);
        const __m128 tb = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(hi), o), inv);
        t0 = _mm_max_ps(t0, _mm_min_ps(ta, tb));
        t1 = _mm_min_ps(t1, _mm_max_ps(ta, tb));
    };
    __m128 t0 = _mm_setzero_ps(), t1 = _mm_set1_ps(limit);
    slab(node.LoX, node.HiX, 0, t0, t1);
    slab(node.LoY, node.HiY, 1, t0, t1);
    slab(node.LoZ, node.HiZ, 2, t0, t1);
    _mm_storeu_ps(tNear, t0);
    return unsigned(_mm_movemask_ps(_mm_cmple_ps(t0, t1))) & node.Filled;
#else
    unsigned mask = 0;
    const float* lo[3] = {node.LoX, node.LoY, node.LoZ};
    const float* hi[3] = {node.HiX, node.HiY, node.HiZ};
    for (int i = 0; i < 4; ++i)
    {
        float t0 = 0.0f, t1 = limit;
        for (int a = 0; a < 3; ++a)
        {
            const float ta = (lo[a][i] - r.O[a]) * r.Inv[a];
            const float tb = (hi[a][i] - r.O[a]) * r.Inv[a];
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
        }
        tNear[i] = t0;
        mask |= unsigned(t0 <= t1) << i;
    }
    return mask & node.Filled;
#endif
}

// The packet's four triangle tests; the lanes that hit no farther than best, with t, u, v of
// each. (Lanes beyond best could never win: the caller keeps the nearest hit, the lower face
// on a tie.)
unsigned TestPacket(const CMeshBvh::SPacket& p, const SRayData& r, float best, float* t, float* u,
                    float* v)
{
#if defined(__SSE2__)
    const __m128 dx = _mm_set1_ps(r.D[0]), dy = _mm_set1_ps(r.D[1]), dz = _mm_set1_ps(r.D[2]);
    const __m128 e1x = _mm_load_ps(p.E1[0]), e1y = _mm_load_ps(p.E1[1]), e1z = _mm_load_ps(p.E1[2]);
    const __m128 e2x = _mm_load_ps(p.E2[0]), e2y = _mm_load_ps(p.E2[1]), e2z = _mm_load_ps(p.E2[2]);
    // p = d x e2, det = e1 . p
    const __m128 px = _mm_sub_ps(_mm_mul_ps(dy, e2z), _mm_mul_ps(dz, e2y));
    const __m128 py = _mm_sub_ps(_mm_mul_ps(dz, e2x), _mm_mul_ps(dx, e2z));
    const __m128 pz = _mm_sub_ps(_mm_mul_ps(dx, e2y), _mm_mul_ps(dy, e2x));
    const __m128 det =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(e1x, px), _mm_mul_ps(e1y, py)), _mm_mul_ps(e1z, pz));
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 inv = _mm_div_ps(one, det);
    // s = o - v0, u = (s . p) inv
    const __m128 sx = _mm_sub_ps(_mm_set1_ps(r.O[0]), _mm_load_ps(p.V0[0]));
    const __m128 sy = _mm_sub_ps(_mm_set1_ps(r.O[1]), _mm_load_ps(p.V0[1]));
    const __m128 sz = _mm_sub_ps(_mm_set1_ps(r.O[2]), _mm_load_ps(p.V0[2]));
    const __m128 uu = _mm_mul_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(sx, px), _mm_mul_ps(sy, py)), _mm_mul_ps(sz, pz)), inv);
    // No early way out on the u test: a branch on it is mispredicted often enough to cost
    // more than the rest of the test.
    __m128 ok = _mm_cmpneq_ps(det, zero);
    ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(uu, zero), _mm_cmple_ps(uu, one)));
    // q = s x e1, v = (d . q) inv, t = (e2 . q) inv
    const __m128 qx = _mm_sub_ps(_mm_mul_ps(sy, e1z), _mm_mul_ps(sz, e1y));
    const __m128 qy = _mm_sub_ps(_mm_mul_ps(sz, e1x), _mm_mul_ps(sx, e1z));
    const __m128 qz = _mm_sub_ps(_mm_mul_ps(sx, e1y), _mm_mul_ps(sy, e1x));
    const __m128 vv = _mm_mul_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, qx), _mm_mul_ps(dy, qy)), _mm_mul_ps(dz, qz)), inv);
    const __m128 tt = _mm_mul_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(e2x, qx), _mm_mul_ps(e2y, qy)), _mm_mul_ps(e2z, qz)), inv);
    ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(vv, zero), _mm_cmple_ps(_mm_add_ps(uu, vv), one)));
    ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(tt, zero), _mm_cmple_ps(tt, _mm_set1_ps(best))));
    const unsigned mask = unsigned(_mm_movemask_ps(ok));
    if (mask)
    {
        _mm_storeu_ps(t, tt);
        _mm_storeu_ps(u, uu);
        _mm_storeu_ps(v, vv);
    }
    return mask;
#else
    unsigned mask = 0;
    const NMath::Vector3 o(r.O[0], r.O[1], r.O[2]), d(r.D[0], r.D[1], r.D[2]);
    for (int i = 0; i < 4; ++i)
    {
        const NMath::Vector3 v0(p.V0[0][i], p.V0[1][i], p.V0[2][i]);
        const NMath::Vector3 e1(p.E1[0][i], p.E1[1][i], p.E1[2][i]);
        const NMath::Vector3 e2(p.E2[0][i], p.E2[1][i], p.E2[2][i]);
        mask |= unsigned(IntersectTriangleEdges(o, d, v0, e1, e2, t[i], u[i], v[i]) && t[i] <= best)
                << i;
    }
    return mask;
#endif
}
} // namespace

CMeshBvh::CMeshBvh(const CMesh& mesh)
{
    const std::uint32_t faces = mesh.GetNumFaces();
    const std::uint16_t* idx = mesh.IndexData();
    std::vector<SBuildFace> build;
    build.reserve(faces);
    for (std::uint32_t f = 0; f < faces; ++f)
    {
        const std::uint16_t* c = idx + std::size_t(f) * 3;
        if (c[0] >= mesh.GetNumVertices() || c[1] >= mesh.GetNumVertices() ||
            c[2] >= mesh.GetNumVertices())
        {
            continue; // the brute-force loop skips such faces too
        }
        const NMath::Vector3 p0 = mesh.GetPosition(c[0]), p1 = mesh.GetPosition(c[1]),
                             p2 = mesh.GetPosition(c[2]);
        build.push_back({NMath::Minimize(NMath::Minimize(p0, p1), p2),
                         NMath::Maximize(NMath::Maximize(p0, p1), p2), (p0 + p1 + p2) / 3.0f, f});
    }
    if (build.empty())
    {
        return;
    }
    Nodes_.reserve(2 * build.size());
    Order_.reserve(build.size());
    Nodes_.push_back({});
    Build(build, 0, 0, std::uint32_t(build.size()), 1);
    Wide_.reserve(Nodes_.size() / 2 + 1);
    Packets_.reserve(build.size() / 2 + 1);
    // The root becomes a wide node of its own even when it is a leaf.
    if (Nodes_[0].Count > 0)
    {
        SWideNode root{};
        std::fill(std::begin(root.LoX), std::end(root.LoX), kBig);
        std::fill(std::begin(root.LoY), std::end(root.LoY), kBig);
        std::fill(std::begin(root.LoZ), std::end(root.LoZ), kBig);
        std::fill(std::begin(root.HiX), std::end(root.HiX), -kBig);
        std::fill(std::begin(root.HiY), std::end(root.HiY), -kBig);
        std::fill(std::begin(root.HiZ), std::end(root.HiZ), -kBig);
        root.LoX[0] = Nodes_[0].Lo.x;
        root.LoY[0] = Nodes_[0].Lo.y;
        root.LoZ[0] = Nodes_[0].Lo.z;
        root.HiX[0] = Nodes_[0].Hi.x;
        root.HiY[0] = Nodes_[0].Hi.y;
        root.HiZ[0] = Nodes_[0].Hi.z;
        root.Filled = 1u;
        Wide_.push_back(root);
        const std::uint32_t first = AddPackets(Nodes_[0].First, Nodes_[0].Count, mesh);
        Wide_[0].Child[0] = first | kLeafBit;
        Wide_[0].Packets[0] = std::uint16_t((Nodes_[0].Count + 3) / 4);
    }
    else
    {
        Collapse(0, mesh);
    }
    Nodes_.clear();
    Nodes_.shrink_to_fit();
    Order_.clear();
    Order_.shrink_to_fit();
}

void CMeshBvh::Build(std::vector<SBuildFace>& faces, std::uint32_t node, std::uint32_t first,
                     std::uint32_t count, int depth)
{
    Depth_ = std::max(Depth_, depth);
    NMath::Vector3 lo(kBig, kBig, kBig), hi = -lo, clo = lo, chi = hi;
    for (std::uint32_t i = first; i < first + count; ++i)
    {
        lo = NMath::Minimize(lo, faces[i].Lo);
        hi = NMath::Maximize(hi, faces[i].Hi);
        clo = NMath::Minimize(clo, faces[i].Centroid);
        chi = NMath::Maximize(chi, faces[i].Centroid);
    }
    const float area = std::max(Area(lo, hi), 1e-30f);
    Widen(lo, hi);
    Nodes_[node].Lo = lo;
    Nodes_[node].Hi = hi;
    const auto makeLeaf = [&]()
    {
        Nodes_[node].First = std::uint32_t(Order_.size());
        Nodes_[node].Count = count;
        for (std::uint32_t i = first; i < first + count; ++i)
        {
            Order_.push_back(faces[i].Face);
        }
    };
    if (count <= 2 || depth >= kMaxDepth)
    {
        makeLeaf();
        return;
    }
    const NMath::Vector3 cext = chi - clo;
    int axis = 0;
    if (cext.y > cext.x && cext.y >= cext.z)
    {
        axis = 1;
    }
    else if (cext.z > cext.x && cext.z > cext.y)
    {
        axis = 2;
    }
    std::uint32_t half = 0;
    if (cext[axis] > 0.0f && depth < kMaxDepth / 2)
    {
        struct SBin
        {
            NMath::Vector3 Lo{kBig, kBig, kBig}, Hi{-kBig, -kBig, -kBig};
            std::uint32_t Count = 0;
        };
        SBin bins[kBins];
        const float scale = float(kBins) / cext[axis];
        const auto binOf = [&](const SBuildFace& f)
        { return std::min(kBins - 1, int((f.Centroid[axis] - clo[axis]) * scale)); };
        for (std::uint32_t i = first; i < first + count; ++i)
        {
            SBin& b = bins[binOf(faces[i])];
            b.Lo = NMath::Minimize(b.Lo, faces[i].Lo);
            b.Hi = NMath::Maximize(b.Hi, faces[i].Hi);
            ++b.Count;
        }
        // Sweep from the right for the areas and counts right of each cut, then from the left.
        float rightArea[kBins] = {};
        std::uint32_t rightCount[kBins] = {};
        NMath::Vector3 rlo(kBig, kBig, kBig), rhi = -rlo;
        std::uint32_t rn = 0;
        for (int b = kBins - 1; b > 0; --b)
        {
            rlo = NMath::Minimize(rlo, bins[b].Lo);
            rhi = NMath::Maximize(rhi, bins[b].Hi);
            rn += bins[b].Count;
            rightArea[b] = Area(rlo, rhi);
            rightCount[b] = rn;
        }
        NMath::Vector3 llo(kBig, kBig, kBig), lhi = -llo;
        std::uint32_t ln = 0;
        float bestCost = std::numeric_limits<float>::infinity();
        int bestCut = -1;
        for (int cut = 1; cut < kBins; ++cut)
        {
            llo = NMath::Minimize(llo, bins[cut - 1].Lo);
            lhi = NMath::Maximize(lhi, bins[cut - 1].Hi);
            ln += bins[cut - 1].Count;
            if (ln == 0 || rightCount[cut] == 0)
            {
                continue;
            }
            const float cost = Area(llo, lhi) * float(ln) + rightArea[cut] * float(rightCount[cut]);
            if (cost < bestCost)
            {
                bestCost = cost;
                bestCut = cut;
            }
        }
        // Faces are tested four at a time: a quarter of a packet per face on either side.
        const float splitCost = kBoxCost + kPacketCost * 0.25f * bestCost / area;
        const float leafCost = kPacketCost * float((count + 3) / 4);
        if (count <= kMaxLeafFaces && (bestCut < 0 || leafCost <= splitCost))
        {
            makeLeaf();
            return;
        }
        if (bestCut >= 0)
        {
            const auto middle =
                std::partition(faces.begin() + first, faces.begin() + first + count,
                               [&](const SBuildFace& f) { return binOf(f) < bestCut; });
            half = std::uint32_t(middle - (faces.begin() + first));
        }
    }
    else if (count <= kMaxLeafFaces)
    {
        makeLeaf();
        return;
    }
    if (half == 0 || half == count)
    {
        half = count / 2;
        std::nth_element(faces.begin() + first, faces.begin() + first + half,
                         faces.begin() + first + count,
                         [axis](const SBuildFace& a, const SBuildFace& b)
                         { return a.Centroid[axis] < b.Centroid[axis]; });
    }
    const std::uint32_t left = std::uint32_t(Nodes_.size());
    Nodes_.push_back({});
    Nodes_.push_back({});
    Nodes_[node].First = left;
    Nodes_[node].Count = 0;
    Build(faces, left, first, half, depth + 1);
    Build(faces, left + 1, first + half, count - half, depth + 1);
}

std::uint32_t CMeshBvh::AddPackets(std::uint32_t first, std::uint32_t count, const CMesh& mesh)
{
    const std::uint32_t start = std::uint32_t(Packets_.size());
    for (std::uint32_t i = 0; i < count; i += 4)
    {
        SPacket packet{};
        for (std::uint32_t lane = 0; lane < 4; ++lane)
        {
            packet.Face[lane] = ~0u;
            if (i + lane >= count)
            {
                continue; // zero edges: det 0, never a hit
            }
            const std::uint32_t f = Order_[first + i + lane];
            const std::uint16_t* c = mesh.IndexData() + std::size_t(f) * 3;
            const NMath::Vector3 p0 = mesh.GetPosition(c[0]);
            const NMath::Vector3 e1 = mesh.GetPosition(c[1]) - p0, e2 = mesh.GetPosition(c[2]) - p0;
            for (int a = 0; a < 3; ++a)
            {
                packet.V0[a][lane] = p0[a];
                packet.E1[a][lane] = e1[a];
                packet.E2[a][lane] = e2[a];
            }
            packet.Face[lane] = f;
        }
        Packets_.push_back(packet);
    }
    return start;
}

std::uint32_t CMeshBvh::Collapse(std::uint32_t node, const CMesh& mesh)
{
    // Up to four descendants: the two children, then the largest inner one opened while
    // there is room.
    std::uint32_t slots[4] = {Nodes_[node].First, Nodes_[node].First + 1, 0, 0};
    int used = 2;
    while (used < 4)
    {
        int open = -1;
        float largest = -1.0f;
        for (int i = 0; i < used; ++i)
        {
            const SNode& n = Nodes_[slots[i]];
            const float a = Area(n.Lo, n.Hi);
            if (n.Count == 0 && a > largest)
            {
                largest = a;
                open = i;
            }
        }
        if (open < 0)
        {
            break;
        }
        const std::uint32_t opened = slots[open];
        slots[open] = Nodes_[opened].First;
        slots[used++] = Nodes_[opened].First + 1;
    }
    const std::uint32_t index = std::uint32_t(Wide_.size());
    Wide_.push_back({});
    SWideNode wide{};
    for (int i = 0; i < 4; ++i)
    {
        const bool filled = i < used;
        const SNode* n = filled ? &Nodes_[slots[i]] : nullptr;
        wide.LoX[i] = filled ? n->Lo.x : kBig;
        wide.LoY[i] = filled ? n->Lo.y : kBig;
        wide.LoZ[i] = filled ? n->Lo.z : kBig;
        wide.HiX[i] = filled ? n->Hi.x : -kBig;
        wide.HiY[i] = filled ? n->Hi.y : -kBig;
        wide.HiZ[i] = filled ? n->Hi.z : -kBig;
        wide.Child[i] = 0;
        wide.Packets[i] = 0;
        if (!filled)
        {
            continue;
        }
        wide.Filled |= 1u << i;
        if (n->Count > 0)
        {
            wide.Child[i] = AddPackets(n->First, n->Count, mesh) | kLeafBit;
            wide.Packets[i] = std::uint16_t((n->Count + 3) / 4);
        }
        else
        {
            wide.Child[i] = Collapse(slots[i], mesh);
        }
    }
    Wide_[index] = wide;
    return index;
}

bool CMeshBvh::Intersect(const NMath::Vector3& origin, const NMath::Vector3& direction,
                         MeshHit& hit) const
{
    if (Wide_.empty())
    {
        return false;
    }
    SRayData r;
    for (int a = 0; a < 3; ++a)
    {
        r.O[a] = origin[a];
        r.D[a] = direction[a];
        const float d = direction[a] == 0.0f ? kTinyDirection : direction[a];
        r.Inv[a] = 1.0f / d;
    }
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    // Entries: a wide node's index, or a leaf's first packet with kLeafBit and its count,
    // with the distance at which the ray enters its box.
    struct SEntry
    {
        std::uint32_t Child, Packets;
        float Near;
    };
    SEntry stack[kStackSize];
    int top = 0;
    // The entry being searched stays out of the stack: a node's nearest child is searched
    // next, and only the others wait.
    SEntry current{0, 0, 0.0f};
    for (;;)
    {
        if (current.Child & kLeafBit)
        {
            const std::uint32_t first = current.Child & ~kLeafBit;
            for (std::uint32_t p = first; p < first + current.Packets; ++p)
            {
                float t[4], u[4], v[4];
                unsigned mask = TestPacket(Packets_[p], r, best, t, u, v);
                while (mask)
                {
                    const int lane = std::countr_zero(mask);
                    mask &= mask - 1;
                    const std::uint32_t f = Packets_[p].Face[lane];
                    if (!found || t[lane] < best || (t[lane] == best && f < hit.face))
                    {
                        hit = {f, u[lane], v[lane], t[lane]};
                        best = t[lane];
                        found = true;
                    }
                }
            }
        }
        else
        {
            const SWideNode& node = Wide_[current.Child];
            float nearT[4];
            unsigned mask = EnterBoxes(node, r, best, nearT);
            if (mask)
            {
                // The entered children near to far (at most four: insertion).
                int order[4], n = 0;
                while (mask)
                {
                    const int i = std::countr_zero(mask);
                    mask &= mask - 1;
                    int k = n++;
                    while (k > 0 && nearT[order[k - 1]] > nearT[i])
                    {
                        order[k] = order[k - 1];
                        --k;
                    }
                    order[k] = i;
                }
                // The farther ones wait, farthest deepest; the nearest is searched now.
                for (int k = n - 1; k > 0; --k)
                {
                    const int i = order[k];
                    stack[top++] = {node.Child[i], node.Packets[i], nearT[i]};
                }
                const int i = order[0];
                current = {node.Child[i], node.Packets[i], nearT[i]};
                continue;
            }
        }
        // The next waiting entry the ray can still reach before the best hit.
        for (;;)
        {
            if (top == 0)
            {
                return found;
            }
            current = stack[--top];
            if (!(current.Near > best))
            {
                break;
            }
        }
    }
}
} // namespace NPlatform
