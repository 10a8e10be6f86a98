// GJK, its simplex solver and the sampled penetration depth (Gjk.h).

#include "physics/Gjk.h"

#include "core/NMath.h"
#include "physics/CollisionData.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace Physics_
{
namespace
{
using NMath::Vector3;

// Measures how far apart two convex shapes are, or how deep they overlap. GjkCollide calls
// GjkClosestPoints, whose RunGjk feeds support points of the cores into a CSimplexSolver until the
// vector to the origin stops shrinking, then applies the margins. If that gives no valid result or
// hints at overlapping cores, PenetrationDepthBySampling picks a direction, moves a clone of A
// along it and runs RunGjk again. Each run has its own solver, and a GjkResult carries the outcome
// between the steps.
constexpr int kMaxIterations = 100;
// (1e-6)^2: the relative convergence gap of the loop.
constexpr float kConvergence = 1e-6f * 1e-6f;
// Compared with a triple product (six times the tetrahedron's volume), not with a length, so it
// depends on the cube of the size: three perpendicular edges of 0.01 give 1e-6 and count as flat.
constexpr float kFaceTolerance = 8e-6f;

// Closest point to the origin and its weights over up to four vertices.
struct Closest
{
    Vector3 point;
    // Indexed by the vertex's slot in the solver, whichever edge or face was tested. Slots not
    // used stay 0, so the sums in UpdateClosestVectorAndPoints need not look at the mask.
    float weights[4] = {};
    uint32_t mask = 0;
};

// Divides only once the projection is known to lie strictly between the ends, so two equal points
// take the first branch and never reach the division. For a = (-1, 2, 0) and b = (3, 2, 0) the
// projection is 4 of 16, so t is 0.25, the point (0, 2, 0) and the weights 0.75 and 0.25.
Closest ClosestOnSegment(const Vector3& a, const Vector3& b, int ia, int ib)
{
    Closest result;
    const Vector3 d = b - a;
    const float projection = -NMath::Dot(a, d);
    const float lengthSq = NMath::Dot(d, d);
    if (projection <= 0.0f)
    {
        result.point = a;
        result.weights[ia] = 1.0f;
        result.mask = 1u << ia;
    }
    else if (projection >= lengthSq)
    {
        result.point = b;
        result.weights[ib] = 1.0f;
        result.mask = 1u << ib;
    }
    else
    {
        const float t = projection / lengthSq;
        result.point = a + d * t;
        result.weights[ia] = 1.0f - t;
        result.weights[ib] = t;
        result.mask = (1u << ia) | (1u << ib);
    }
    return result;
}

// The closest point of triangle (a, b, c) to the origin by its Voronoi regions (the
// published closest-point-on-triangle routine); ia, ib, ic name the vertices' slots.
Closest ClosestOnTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int ia, int ib,
                          int ic)
{
    Closest result;
    const Vector3 ab = b - a;
    const Vector3 ac = c - a;
    const Vector3 ap = -a;
    const float d1 = NMath::Dot(ab, ap);
    const float d2 = NMath::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        result.point = a;
        result.weights[ia] = 1.0f;
        result.mask = 1u << ia;
        return result;
    }
    const Vector3 bp = -b;
    const float d3 = NMath::Dot(ab, bp);
    const float d4 = NMath::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        result.point = b;
        result.weights[ib] = 1.0f;
        result.mask = 1u << ib;
        return result;
    }
    // vc, vb and va are the unscaled weights of c, b and a. One that is zero or negative puts the
    // origin's projection on or beyond the edge opposite that vertex; the sign tests beside it
    // check that it also falls between the edge's ends.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        const float v = d1 / (d1 - d3);
        result.point = a + ab * v;
        result.weights[ia] = 1.0f - v;
        result.weights[ib] = v;
        result.mask = (1u << ia) | (1u << ib);
        return result;
    }
    const Vector3 cp = -c;
    const float d5 = NMath::Dot(ab, cp);
    const float d6 = NMath::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        result.point = c;
        result.weights[ic] = 1.0f;
        result.mask = 1u << ic;
        return result;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        const float w = d2 / (d2 - d6);
        result.point = a + ac * w;
        result.weights[ia] = 1.0f - w;
        result.weights[ic] = w;
        result.mask = (1u << ia) | (1u << ic);
        return result;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        result.point = b + (c - b) * w;
        result.weights[ib] = 1.0f - w;
        result.weights[ic] = w;
        result.mask = (1u << ib) | (1u << ic);
        return result;
    }
    const float sum = va + vb + vc;
    // The sum is the squared length of the cross product of ab and ac, so it vanishes for
    // collinear vertices. The negated test also catches a NaN, before the division below.
    if (!(sum > 0.0f))
    {
        // A flat (collinear) triangle: the nearest of its edges.
        Closest best = ClosestOnSegment(a, b, ia, ib);
        for (const Closest& edge : {ClosestOnSegment(a, c, ia, ic), ClosestOnSegment(b, c, ib, ic)})
        {
            if (NMath::LengthSq(edge.point) < NMath::LengthSq(best.point))
            {
                best = edge;
            }
        }
        return best;
    }
    const float denominator = 1.0f / sum;
    const float v = vb * denominator;
    const float w = vc * denominator;
    result.point = a + ab * v + ac * w;
    result.weights[ia] = 1.0f - v - w;
    result.weights[ib] = v;
    result.weights[ic] = w;
    result.mask = (1u << ia) | (1u << ib) | (1u << ic);
    return result;
}

// Signed offsets of the fourth vertex and of the origin from a face's plane.
struct FaceSide
{
    float vertex;
    float origin;
};

// The normal is not scaled to unit length, so both offsets carry the same factor. It cancels in
// their ratio and does not change their signs, which lets the caller weigh and compare them
// without a square root.
FaceSide SideOfFace(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& q)
{
    const Vector3 n = NMath::Cross(p1 - p0, p2 - p0);
    return {NMath::Dot(q - p0, n), NMath::Dot(-p0, n)};
}

// False for a degenerate tetrahedron.
bool ClosestOnTetrahedron(const Vector3* v, Closest& out)
{
    // Faces (a, b, c), (a, c, d), (a, d, b), (b, d, c), each with the vertex off it.
    static const int kFaces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
    FaceSide sides[4];
    bool outside[4];
    bool anyOutside = false;
    for (int f = 0; f < 4; ++f)
    {
        const int* face = kFaces[f];
        sides[f] = SideOfFace(v[face[0]], v[face[1]], v[face[2]], v[face[3]]);
        if (std::fabs(sides[f].vertex) < kFaceTolerance)
        {
            return false;
        }
        // Opposite signs put the origin and the fourth vertex on different sides of the face. The
        // product makes the test independent of the face's winding, and an origin exactly on the
        // plane counts as inside.
        outside[f] = sides[f].origin * sides[f].vertex < 0.0f;
        anyOutside = anyOutside || outside[f];
    }
    if (!anyOutside)
    {
        // The origin is inside: each vertex weighs as the origin's share of its height
        // over the opposite face.
        out = Closest();
        for (int f = 0; f < 4; ++f)
        {
            // With offsets of 2 for the origin and 8 for the vertex, that vertex weighs 0.25. Both
            // signs agree here, so no weight is negative, and the tolerance test above has ruled
            // out a division by zero.
            out.weights[kFaces[f][3]] = sides[f].origin / sides[f].vertex;
        }
        out.point = Vector3();
        out.mask = 15;
        return true;
    }
    bool found = false;
    float bestSq = FLT_MAX;
    for (int f = 0; f < 4; ++f)
    {
        if (!outside[f])
        {
            continue;
        }
        const int* face = kFaces[f];
        // The face's own indices go in as slots, so the weights and mask refer to the
        // tetrahedron's vertices and not to places within the face.
        const Closest candidate =
            ClosestOnTriangle(v[face[0]], v[face[1]], v[face[2]], face[0], face[1], face[2]);
        const float sq = NMath::LengthSq(candidate.point);
        if (!found || sq < bestSq)
        {
            out = candidate;
            bestSq = sq;
            found = true;
        }
    }
    return true;
}

struct GjkRun
{
    bool haveClosest = false;
    bool penetrationSuspected = false;
};

// v is the current vector from B towards A and is taken by value because the loop replaces it.
// Support of A along -v and of B along v together give the point of A - B that reaches furthest
// towards the origin.
GjkRun RunGjk(const IConvexBounding& a, const IConvexBounding& b, Vector3 v, GjkResult& result)
{
    GjkRun run;
    CSimplexSolver solver;
    // Starting at the largest float keeps the gap and progress tests from ending the first round
    // for shapes of ordinary size, so a first vertex gets in.
    float distanceSq = FLT_MAX;
    int iterations = 0;
    bool degenerate = false;
    Vector3 pA = a.Support(-v, false);
    Vector3 pB = b.Support(v, false);
    for (;;)
    {
        const Vector3 w = pA - pB;
        // A support point already in the simplex can bring no progress, and adding it again would
        // only make the simplex flat. The closest points found so far are kept.
        if (solver.InSimplex(w))
        {
            degenerate = true;
            run.haveClosest = true;
            break;
        }
        // The gap bounds how much closer the origin could still get. For v = (2, 0, 0) and w = (2,
        // 1, 0) it is 4 - 4 = 0, so the loop ends; a gap of zero or less is also marked
        // degenerate, a tiny positive one is not.
        const float gap = distanceSq - NMath::Dot(v, w);
        if (gap <= distanceSq * kConvergence)
        {
            degenerate = gap <= 0.0f;
            run.haveClosest = true;
            break;
        }
        // Leaving here keeps haveClosest false, so the result stays invalid and GjkClosestPoints
        // samples instead if its fallback is on.
        if (iterations == kMaxIterations)
        {
            break;
        }
        solver.AddVertex(w, pA, pB);
        // A flat tetrahedron leaves the cached points of the update before it in place, and
        // ComputePoints returns those.
        if (!solver.UpdateClosestVectorAndPoints())
        {
            degenerate = true;
            run.haveClosest = true;
            break;
        }
        const float previous = distanceSq;
        v = solver.GetClosestVector();
        distanceSq = NMath::LengthSq(v);
        if (previous - distanceSq <= previous * FLT_EPSILON)
        {
            degenerate = true;
            run.haveClosest = true;
            break;
        }
        // This is a squared length: cores closer than 0.001 are taken as touching or overlapping,
        // where v is too short to serve as a search direction.
        if (distanceSq < 1e-6f)
        {
            run.penetrationSuspected = true;
            run.haveClosest = true;
            break;
        }
        pA = a.Support(-v, false);
        pB = b.Support(v, false);
        ++iterations;
    }
    // Nothing to take points from before the first vertex went in.
    run.haveClosest = run.haveClosest && solver.GetVertexCount() > 0;

    result = GjkResult();
    result.degenerate = degenerate ? 1 : 0;
    const float marginA = a.GetMargin();
    const float marginB = b.GetMargin();
    if (run.haveClosest)
    {
        solver.ComputePoints(result.pointA, result.pointB);
        Vector3 n = result.pointA - result.pointB;
        const float lengthSq = NMath::LengthSq(n);
        if (lengthSq < 1e-4f)
        {
            run.penetrationSuspected = true;
        }
        // Below a core distance of 0.001 no normal is formed and valid stays 0. Between 0.001 and
        // 0.01 the result is valid but still flagged above, so the caller can compare it with the
        // sampled one.
        if (lengthSq > 1e-6f)
        {
            const float length = std::sqrt(lengthSq);
            n = n / length;
            result.normal = n;
            result.pointA -= n * marginA;
            result.pointB += n * marginB;
            // Cores 0.05 apart with margins of 0.04 each give -0.03, which is a hit although the
            // cores do not touch.
            result.distance = length - (marginA + marginB);
            result.hit = result.distance < 1e-6f ? 1 : 0;
            result.valid = 1;
        }
    }
    return run;
}
} // namespace

// The vertex arrays keep their old contents; a count of 0 puts them out of reach.
void CSimplexSolver::Reset()
{
    m_Count = 0;
    m_UsedMask = 0;
    m_NeedsUpdate = false;
    m_ClosestValid = false;
    m_Degenerate = false;
    m_ClosestVector = Vector3();
    m_CachedA = Vector3();
    m_CachedB = Vector3();
}

void CSimplexSolver::AddVertex(const Vector3& w, const Vector3& pA, const Vector3& pB)
{
    if (m_Count >= 4)
    {
        // Never happens after an update, which always drops at least one of four; a caller
        // that adds twice in a row replaces the last vertex rather than overrun.
        m_Count = 3;
    }
    // w must equal pA - pB: the regions are chosen from m_W, but the closest vector is formed from
    // the points on A and B, and the two have to agree.
    m_W[m_Count] = w;
    m_PA[m_Count] = pA;
    m_PB[m_Count] = pB;
    ++m_Count;
    m_NeedsUpdate = true;
}

bool CSimplexSolver::InSimplex(const Vector3& w) const
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_W[i] == w)
        {
            return true;
        }
    }
    return false;
}

bool CSimplexSolver::UpdateClosestVectorAndPoints()
{
    // Without a new vertex the last outcome is returned again, whether it was a success or a
    // failure.
    if (!m_NeedsUpdate)
    {
        return m_ClosestValid;
    }
    m_NeedsUpdate = false;
    m_Degenerate = false;
    Closest closest;
    switch (m_Count)
    {
    case 1:
        closest.point = m_W[0];
        closest.weights[0] = 1.0f;
        closest.mask = 1;
        break;
    case 2:
        closest = ClosestOnSegment(m_W[0], m_W[1], 0, 1);
        break;
    case 3:
        closest = ClosestOnTriangle(m_W[0], m_W[1], m_W[2], 0, 1, 2);
        break;
    case 4:
        if (!ClosestOnTetrahedron(m_W, closest))
        {
            m_Degenerate = true;
            m_ClosestValid = false;
            return false;
        }
        break;
    default:
        m_ClosestValid = false;
        return false;
    }
    m_CachedA = Vector3();
    m_CachedB = Vector3();
    for (int i = 0; i < m_Count; ++i)
    {
        m_Weights[i] = closest.weights[i];
        m_CachedA += m_PA[i] * closest.weights[i];
        m_CachedB += m_PB[i] * closest.weights[i];
    }
    m_ClosestVector = m_CachedA - m_CachedB;
    m_UsedMask = closest.mask;
    // Must come after the loop above, because closest.weights refers to the places the vertices
    // had before this call moves them.
    ReduceVertices(m_UsedMask);
    m_ClosestValid = true;
    return true;
}

void CSimplexSolver::ComputePoints(Vector3& pA, Vector3& pB) const
{
    pA = m_CachedA;
    pB = m_CachedB;
}

// Fills each hole with the last vertex, so order is not kept. With four vertices and mask 10 (1
// and 3 used), vertex 3 moves into place 2, then on into place 0; two remain and the mask becomes
// 3.
void CSimplexSolver::ReduceVertices(uint32_t mask)
{
    // Highest index first, so that the last vertex moved into a hole is always one in use.
    for (int i = 3; i >= 0; --i)
    {
        if (i < m_Count && (mask & (1u << i)) == 0)
        {
            const int last = m_Count - 1;
            m_W[i] = m_W[last];
            m_PA[i] = m_PA[last];
            m_PB[i] = m_PB[last];
            m_Weights[i] = m_Weights[last];
            --m_Count;
        }
    }
    // Indices have moved: the mask now names the vertices kept, in their new places.
    m_UsedMask = (1u << m_Count) - 1u;
}

const std::array<Vector3, 42>& SampleDirections()
{
    static const std::array<Vector3, 42> directions = []
    {
        std::array<Vector3, 42> out;
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < 42; ++k)
        {
            // Equal steps in z cut the sphere into bands of equal area, which spreads the
            // directions evenly. z runs from 41/42 to -41/42 and misses the poles, so r is never
            // 0.
            const double z = 41.0 / 42.0 - k * 2.0 / 42.0;
            const double r = std::sqrt(1.0 - z * z);
            const double phi = k * (3.0 - std::sqrt(5.0)) * pi;
            out[k] = Vector3(static_cast<float>(r * std::cos(phi)),
                             static_cast<float>(r * std::sin(phi)), static_cast<float>(z));
        }
        return out;
    }();
    return directions;
}

bool GjkClosestPoints(const IConvexBounding& a, const IConvexBounding& b, const Vector3& v,
                      bool fallback, GjkResult& result)
{
    const GjkRun run = RunGjk(a, b, v, result);
    const float margins = a.GetMargin() + b.GetMargin();
    // Adding the margins back gives the distance of the cores, so thick margins alone do not
    // trigger the sampling.
    const bool inside = result.degenerate && result.distance + margins < 0.01f;
    if (fallback && (!result.valid || run.penetrationSuspected || inside))
    {
        GjkResult sampled;
        PenetrationDepthBySampling(a, b, sampled);
        // The smaller signed distance wins: a sampled -0.05 replaces a valid -0.03, but a sampled
        // -0.02 does not.
        if (sampled.valid && (!result.valid || result.distance > sampled.distance))
        {
            result = sampled;
        }
    }
    return result.valid != 0;
}

void SampleMinSeparation(const Vector3* directions, int count, const IConvexBounding& a,
                         const IConvexBounding& b, float& minimum, Vector3& best)
{
    for (int i = 0; i < count; ++i)
    {
        const Vector3& d = directions[i];
        // How far A must move along d until its rearmost point passes B's foremost. If B spans -1
        // to 1 on x and A spans 0.5 to 2.5, +x gives 0.5 and -x gives 3.5, so +x is the better way
        // out.
        const float separation = NMath::Dot(d, b.Support(d, false) - a.Support(-d, false));
        if (separation < minimum)
        {
            minimum = separation;
            best = d;
        }
    }
}

void PenetrationDepthBySampling(const IConvexBounding& a, const IConvexBounding& b,
                                GjkResult& result)
{
    // Room for six normals from each shape and the 42 samples; GetFaceNormals must not write more
    // than six. It returns the new end, so a shape with fewer leaves no unset entries in between.
    Vector3 directions[6 + 6 + 42];
    Vector3* end = a.GetFaceNormals(directions);
    end = b.GetFaceNormals(end);
    for (const Vector3& d : SampleDirections())
    {
        *end++ = d;
    }
    float minimum = FLT_MAX;
    Vector3 best;
    SampleMinSeparation(directions, static_cast<int>(end - directions), a, b, minimum, best);
    const float depth = minimum + a.GetMargin() + b.GetMargin();

    result = GjkResult();
    std::unique_ptr<IBoundingData> copyData = a.Clone();
    IConvexBounding* copy = copyData ? const_cast<IConvexBounding*>(copyData->AsConvex()) : nullptr;
    GjkRun run;
    if (copy)
    {
        // Moving by the depth with margins leaves the cores about the sum of the margins apart, a
        // state RunGjk can measure. The move is made on a clone so that A itself stays put.
        copy->SetCenter(copy->GetCenter() + best * depth);
        run = RunGjk(*copy, b, best, result);
    }
    if (!result.valid || result.degenerate)
    {
        // The moved copy only touches B (or GJK could not settle): take the sampled
        // direction and under-report the depth a little.
        result.normal = best;
        result.valid = 1;
        result.distance = -0.85f * depth;
        if (!run.haveClosest)
        {
            // No closest points to keep: use B's surface towards A rather than the origin.
            result.pointB = b.Support(best, true);
            result.pointA = result.pointB;
        }
    }
    else
    {
        result.pointA -= best * result.distance;
        // The copy was moved by depth and this gap is left over, so the overlap is the difference:
        // 0.58 moved with 0.08 left gives -0.5.
        result.distance = -(depth - result.distance);
    }
    result.hit = result.distance < 1e-6f ? 1 : 0;
}

bool GjkCollide(const IConvexBounding& a, const IConvexBounding& b, CollisionData& record)
{
    GjkResult result;
    GjkClosestPoints(a, b, a.GetCenter() - b.GetCenter(), true, result);
    if (!result.valid || !result.hit)
    {
        return false;
    }
    // The record takes the depth as a positive number, so a distance of -0.03 is stored as 0.03.
    // Without a hit the record is not touched.
    record.Set(result.pointB, result.pointA, result.normal, std::fabs(result.distance));
    return true;
}
} // namespace Physics_
