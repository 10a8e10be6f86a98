#pragma once
// The clip-space corners of a camera-facing quad. The billboard pass places a quad of the
// source rectangle's size (fw x fh texels) with the world transform
//   Translation(-fw/2, -fh/2, 0) x Scaling(width / fw, -height / fh, 1) x RotationZ(angle)
//   x B x Translation(position)
// followed by the view and the projection, B being the camera's rotation inverted (the
// view's transpose without translation). The quad is affine, so its corners come from the
// position and the camera's right and up axes, each taken through the view-projection once
// a frame: the same corners with two matrix-vector products fewer per quad.

#include "core/NMathTypes.h"

#include <cmath>

namespace NGraphics
{
// The camera's right and up axes (rows of B) and the origin, each through the
// view-projection.
struct SBillboardAxes
{
    NMath::Vector4 Right, Up;
    NMath::Matrix ViewProjection;
};

inline NMath::Vector4 TransformRow(float x, float y, float z, float w, const NMath::Matrix& m)
{
    return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + w * m.m[3][0],
            x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + w * m.m[3][1],
            x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + w * m.m[3][2],
            x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + w * m.m[3][3]};
}

// From the view (row-vector convention: its first three columns are the camera's right, up
// and look axes) and the view-projection.
inline SBillboardAxes MakeBillboardAxes(const NMath::Matrix& view,
                                        const NMath::Matrix& viewProjection)
{
    SBillboardAxes axes;
    axes.ViewProjection = viewProjection;
    axes.Right = TransformRow(view.m[0][0], view.m[1][0], view.m[2][0], 0.0f, viewProjection);
    axes.Up = TransformRow(view.m[0][1], view.m[1][1], view.m[2][1], 0.0f, viewProjection);
    return axes;
}

// The corner at the source rectangle's top-left (origin) and the edges to its top-right
// (dx) and bottom-left (dy) corners, for a quad width x height centred at the position.
inline void BillboardCorners(const SBillboardAxes& axes, float width, float height, float angle,
                             const NMath::Vector3& position, NMath::Vector4& origin,
                             NMath::Vector4& dx, NMath::Vector4& dy)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const NMath::Vector4 centre =
        TransformRow(position.x, position.y, position.z, 1.0f, axes.ViewProjection);
    // Sprite-space corner (0, 0) is (-width/2, +height/2) after the centring, the scaling and
    // the y flip; the rotation then turns (a, b) into (a c - b s, a s + b c).
    const float a0 = -0.5f * width, b0 = 0.5f * height;
    const float u0 = a0 * c - b0 * s, v0 = a0 * s + b0 * c;
    origin = centre + axes.Right * u0 + axes.Up * v0;
    dx = (axes.Right * c + axes.Up * s) * width;
    dy = (axes.Right * s - axes.Up * c) * height;
}
} // namespace NGraphics
