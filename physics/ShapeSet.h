#pragma once
// An object's collision geometry: a single shape (a swept body's segment), a compound set
// of convex shapes with an enclosing box, or nothing yet. The set owns its shapes.

#include "physics/AxisAlignedBox.h"
#include "physics/BoundingData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Physics_
{
class ShapeSet
{
public:
    enum Kind : int32_t
    {
        KIND_SINGLE = 0,
        KIND_COMPOUND = 1,
        KIND_EMPTY = 2,
    };

    ShapeSet() = default;
    ShapeSet(const ShapeSet& other) { CopyFrom(other); }
    ShapeSet(ShapeSet&& other) noexcept { MoveFrom(other); }
    ShapeSet& operator=(const ShapeSet& other);
    ShapeSet& operator=(ShapeSet&& other) noexcept;
    ~ShapeSet() { Clear(); }

    // A set of kind 0 holding the shape (kind 2 when the shape is null).
    static ShapeSet MakeSingle(std::unique_ptr<IBoundingData> shape);
    // A set of kind 1: the enclosing box and the members.
    static ShapeSet MakeCompound(std::unique_ptr<AxisAlignedBox> box,
                                 std::vector<std::unique_ptr<IBoundingData>> members);

    // A deep copy: every shape is cloned. A clone that fails leaves this set empty.
    void CopyFrom(const ShapeSet& other);
    // Deletes the shapes; the set becomes empty (kind 2).
    void Clear();
    // Takes the source's shapes and kind and leaves the source empty; nothing when both
    // are the same set.
    void MoveFrom(ShapeSet& source);
    // Makes this set the source's shapes moved by the matrix (TransformInPlace), reusing its
    // own shapes; false, and unchanged, unless it already has the source's kind, member
    // count and shape types.
    bool TransformFrom(const ShapeSet& source, const NMath::Matrix& transform,
                       const NMath::Vector3& sweep);
    // Kind 1 only: the enclosing box becomes the smallest box around the members' support
    // points along the six axis directions, margins included; its own margin is 0.
    void UpdateBounds();

    Kind GetKind() const { return m_Kind; }
    // Kind 0: the single shape; kind 1: the enclosing box; kind 2: null.
    const IBoundingData* GetShape() const { return m_Shape.get(); }
    // The enclosing box of a compound set, else null.
    const AxisAlignedBox* GetBox() const;
    const std::vector<std::unique_ptr<IBoundingData>>& GetMembers() const { return m_Shapes; }

private:
    std::vector<std::unique_ptr<IBoundingData>> m_Shapes;
    std::unique_ptr<IBoundingData> m_Shape;
    Kind m_Kind = KIND_EMPTY;
};
} // namespace Physics_
