// ShapeSet (ShapeSet.h).

#include "physics/ShapeSet.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace Physics_
{
ShapeSet& ShapeSet::operator=(const ShapeSet& other)
{
    if (this != &other)
    {
        CopyFrom(other);
    }
    return *this;
}

ShapeSet& ShapeSet::operator=(ShapeSet&& other) noexcept
{
    // MoveFrom itself handles a set moved onto itself.
    MoveFrom(other);
    return *this;
}

ShapeSet ShapeSet::MakeSingle(std::unique_ptr<IBoundingData> shape)
{
    ShapeSet set;
    if (shape)
    {
        set.m_Shape = std::move(shape);
        set.m_Kind = KIND_SINGLE;
    }
    return set;
}

ShapeSet ShapeSet::MakeCompound(std::unique_ptr<AxisAlignedBox> box,
                                std::vector<std::unique_ptr<IBoundingData>> members)
{
    ShapeSet set;
    // Without a box the set stays empty, and the members passed in are destroyed with the
    // parameter.
    if (box)
    {
        set.m_Shape = std::move(box);
        set.m_Shapes = std::move(members);
        set.m_Kind = KIND_COMPOUND;
    }
    return set;
}

void ShapeSet::CopyFrom(const ShapeSet& other)
{
    if (this == &other)
    {
        return;
    }
    // Clearing first means that each early return below leaves the set empty. The clones are
    // gathered in locals and moved in only when all have succeeded, so the set is never half
    // copied.
    Clear();
    if (other.m_Kind == KIND_EMPTY || !other.m_Shape)
    {
        return;
    }
    std::unique_ptr<IBoundingData> shape = other.m_Shape->Clone();
    std::vector<std::unique_ptr<IBoundingData>> members;
    members.reserve(other.m_Shapes.size());
    for (const std::unique_ptr<IBoundingData>& member : other.m_Shapes)
    {
        members.push_back(member ? member->Clone() : nullptr);
        // A null member is copied as null and keeps its place; only a null clone of a real member
        // counts as a failure.
        if (member && !members.back())
        {
            return;
        }
    }
    if (!shape)
    {
        return;
    }
    m_Shape = std::move(shape);
    m_Shapes = std::move(members);
    m_Kind = other.m_Kind;
}

void ShapeSet::Clear()
{
    m_Shape.reset();
    m_Shapes.clear();
    m_Kind = KIND_EMPTY;
}

void ShapeSet::MoveFrom(ShapeSet& source)
{
    if (this == &source)
    {
        return;
    }
    Clear();
    m_Shape = std::move(source.m_Shape);
    m_Shapes = std::move(source.m_Shapes);
    m_Kind = source.m_Kind;
    // A moved-from vector is not guaranteed to be empty, so it is cleared; the moved-from
    // unique_ptr is already null.
    source.m_Shapes.clear();
    source.m_Kind = KIND_EMPTY;
}

bool ShapeSet::TransformFrom(const ShapeSet& source, const NMath::Matrix& transform,
                             const NMath::Vector3& sweep)
{
    // Two null entries do not match, so a set with a null member makes TransformFrom return false.
    auto sameType =
        [](const std::unique_ptr<IBoundingData>& mine, const std::unique_ptr<IBoundingData>& theirs)
    { return mine && theirs && mine->GetType() == theirs->GetType(); };
    // All tests come before the first write, which keeps the set unchanged on false. The sizes are
    // compared before std::equal, because this form of it reads as many source members as this set
    // has.
    if (m_Kind == KIND_EMPTY || m_Kind != source.m_Kind || !sameType(m_Shape, source.m_Shape) ||
        m_Shapes.size() != source.m_Shapes.size() ||
        !std::equal(m_Shapes.begin(), m_Shapes.end(), source.m_Shapes.begin(), sameType))
    {
        return false;
    }
    // Each shape restarts from the source, not from its own last pose, so repeated calls do not
    // pile up transforms. The results of CopyFrom can be ignored since the types were matched
    // above.
    m_Shape->CopyFrom(*source.m_Shape);
    m_Shape->TransformInPlace(transform, sweep);
    for (std::size_t i = 0; i < m_Shapes.size(); ++i)
    {
        m_Shapes[i]->CopyFrom(*source.m_Shapes[i]);
        m_Shapes[i]->TransformInPlace(transform, sweep);
    }
    return true;
}

void ShapeSet::UpdateBounds()
{
    if (m_Kind != KIND_COMPOUND || !m_Shape)
    {
        return;
    }
    // The limits start inside out, so the first convex member replaces them on every axis.
    NMath::Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    NMath::Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    bool any = false;
    for (const std::unique_ptr<IBoundingData>& member : m_Shapes)
    {
        const IConvexBounding* convex = member ? member->AsConvex() : nullptr;
        if (!convex)
        {
            continue;
        }
        any = true;
        const float margin = convex->GetMargin();
        for (int axis = 0; axis < 3; ++axis)
        {
            NMath::Vector3 direction;
            direction[axis] = 1.0f;
            // Support is asked without the margin and the margin is added once by hand. A sphere
            // with centre x = 2 and radius 0.5 gives 2.5 and 1.5 on the x axis, hence a half
            // extent of 0.5 around 2.
            max[axis] = std::max(max[axis], convex->Support(direction, false)[axis] + margin);
            min[axis] = std::min(min[axis], convex->Support(-direction, false)[axis] - margin);
        }
    }
    if (!any)
    {
        // No member to enclose: keep the box as it is rather than make it inside out.
        return;
    }
    // The cast holds because a compound set starts in MakeCompound, which takes an AxisAlignedBox;
    // copies and moves keep that shape with the kind.
    AxisAlignedBox& box = static_cast<AxisAlignedBox&>(*m_Shape);
    const NMath::Vector3 half = (max - min) * 0.5f;
    box.SetCenter(min + half);
    box.SetHalfExtents(half);
    // The members' margins are already in the half extents; a margin here would count on top of
    // them.
    box.SetMargin(0.0f);
}

const AxisAlignedBox* ShapeSet::GetBox() const
{
    return m_Kind == KIND_COMPOUND ? static_cast<const AxisAlignedBox*>(m_Shape.get()) : nullptr;
}
} // namespace Physics_
