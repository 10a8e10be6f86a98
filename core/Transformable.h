#pragma once
// Things that give a transformed copy of themselves (the bounding shapes, for one).

#include "core/NMathTypes.h"

#include <memory>

namespace NMath
{
// T is the root of the family, so that a copy comes back with its own interface and the
// caller owns it.
template <typename T>
class ITransformable
{
public:
    virtual ~ITransformable() = default;

    // A new object transformed by the matrix; what the vector means is up to the family
    // (the shapes take it as the path a ray or segment sweeps).
    virtual std::unique_ptr<T> TransformedCopy(const Matrix& transform,
                                               const Vector3& sweep) const = 0;
};
} // namespace NMath
