// Matrix operations of NMath (row vectors, v x M, left-handed).

#include "core/NMath.h"

#include <cmath>

namespace NMath
{
// Builds, multiplies, inverts and splits 4x4 matrices for row vectors, so a product reads left to
// right in the order its steps apply. Builders such as Scaling start from a default Matrix, the
// identity, and overwrite only the cells they need. Determinant and Inverse share one adjugate
// helper, and Decompose passes its unscaled rows on to QuaternionRotationMatrix. No state is kept
// between calls. Equality is exact, element by element, so a matrix holding a NaN is unequal even
// to itself.
bool Matrix::operator==(const Matrix& o) const
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            if (m[r][c] != o.m[r][c])
            {
                return false;
            }
        }
    }
    return true;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    return Multiply(a, b);
}

void MatrixIdentity(Matrix& m)
{
    m = Matrix::Identity();
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    // The product is built apart from the operands and returned by value, so m = Multiply(m, x) is
    // fine.
    Matrix out = Matrix::Zero();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                          a.m[r][3] * b.m[3][c];
        }
    }
    return out;
}

Matrix Transpose(const Matrix& m)
{
    Matrix out;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            out.m[r][c] = m.m[c][r];
        }
    }
    return out;
}

namespace
{
// The adjugate (transposed cofactors) of m, laid out like m; det = m row 0 . cofactors.
void Adjugate(const float* a, float* inv)
{
    // The flat index is 4 * row + column: inv[4] (row 1, column 0) holds the cofactor of a[1] (row
    // 0, column 1). Entries of a are still read after the first results are stored, so the two
    // arrays must not overlap.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
}
} // namespace

float Determinant(const Matrix& m)
{
    float inv[16];
    Adjugate(m.Data(), inv);
    const float* a = m.Data();
    // Expansion along row 0. As inv is transposed, the cofactors of a[0..3] lie in its first
    // column, at 0, 4, 8 and 12.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

// Divides the adjugate by the determinant. The determinant pointer may be null; otherwise it is
// written even on failure, while out changes only on success. inv is complete before out is
// written, so out may be m itself.
bool Inverse(const Matrix& m, Matrix& out, float* determinant)
{
    float inv[16];
    Adjugate(m.Data(), inv);
    const float* a = m.Data();
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (determinant)
    {
        *determinant = det;
    }
    // The zero test is exact, so a small determinant still counts as invertible: a scale of 0.01
    // on three axes gives about 1e-6 and passes.
    if (det == 0.0f || !std::isfinite(det))
    {
        return false;
    }
    const float inverseDet = 1.0f / det;
    float* o = out.Data();
    for (int i = 0; i < 16; ++i)
    {
        o[i] = inv[i] * inverseDet;
    }
    return true;
}

// A caller cannot tell a failed inversion from a true identity result; call Inverse directly where
// that matters.
Matrix InverseOrIdentity(const Matrix& m)
{
    Matrix out;
    if (!Inverse(m, out))
    {
        return Matrix::Identity();
    }
    return out;
}

Matrix Translation(float x, float y, float z)
{
    Matrix out;
    // Row 3 is weighted by the vector's w, so points (w = 1) move and directions (w = 0) do not.
    out.m[3][0] = x;
    out.m[3][1] = y;
    out.m[3][2] = z;
    return out;
}

Matrix Translation(const Vector3& t)
{
    return Translation(t.x, t.y, t.z);
}

Matrix Scaling(float sx, float sy, float sz)
{
    Matrix out;
    out.m[0][0] = sx;
    out.m[1][1] = sy;
    out.m[2][2] = sz;
    return out;
}

// Angles are in radians. A positive one turns +y towards +z: at a quarter turn (0, 1, 0) becomes
// row 1, (0, c, s) = (0, 0, 1).
Matrix RotationX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix out;
    out.m[1][1] = c;
    out.m[1][2] = s;
    out.m[2][1] = -s;
    out.m[2][2] = c;
    return out;
}

// A positive angle turns +z towards +x, so the minus sign sits in row 0, unlike in the other two
// axis rotations.
Matrix RotationY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix out;
    out.m[0][0] = c;
    out.m[0][2] = -s;
    out.m[2][0] = s;
    out.m[2][2] = c;
    return out;
}

Matrix RotationZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix out;
    out.m[0][0] = c;
    out.m[0][1] = s;
    out.m[1][0] = -s;
    out.m[1][1] = c;
    return out;
}

// Rodrigues' formula in row-vector form. The axis need not be unit length: (0, 0, 2) is normalised
// to (0, 0, 1), which gives the same matrix as RotationZ.
Matrix RotationAxis(const Vector3& axis, float angle)
{
    const Vector3 v = Normalize(axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix out;
    out.m[0][0] = t * v.x * v.x + c;
    out.m[0][1] = t * v.x * v.y + s * v.z;
    out.m[0][2] = t * v.x * v.z - s * v.y;
    out.m[1][0] = t * v.x * v.y - s * v.z;
    out.m[1][1] = t * v.y * v.y + c;
    out.m[1][2] = t * v.y * v.z + s * v.x;
    out.m[2][0] = t * v.x * v.z + s * v.y;
    out.m[2][1] = t * v.y * v.z - s * v.x;
    out.m[2][2] = t * v.z * v.z + c;
    // Normalize turns a zero axis into the zero vector, which would leave c on the diagonal, a
    // scale rather than a rotation.
    if (v == Vector3())
    {
        return Matrix::Identity();
    }
    return out;
}

// Expects a unit quaternion, as the lengths of the rows depend on it. A quarter turn about z has z
// = w = 0.7071, so zz = wz = 0.5 and row 0 becomes (0, 1, 0).
Matrix RotationQuaternion(const Quaternion& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix out;
    out.m[0][0] = 1.0f - 2.0f * (yy + zz);
    out.m[0][1] = 2.0f * (xy + wz);
    out.m[0][2] = 2.0f * (xz - wy);
    out.m[1][0] = 2.0f * (xy - wz);
    out.m[1][1] = 1.0f - 2.0f * (xx + zz);
    out.m[1][2] = 2.0f * (yz + wx);
    out.m[2][0] = 2.0f * (xz + wy);
    out.m[2][1] = 2.0f * (yz - wx);
    out.m[2][2] = 1.0f - 2.0f * (xx + yy);
    return out;
}

// Roll about z comes first, then pitch about x, then yaw about y. QuaternionRotationYawPitchRoll
// uses the same order, and the two must stay in step.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll)
{
    return Multiply(Multiply(RotationZ(roll), RotationX(pitch)), RotationY(yaw));
}

// fovY is the full vertical angle in radians. aspect must not be zero and zNear must differ from
// zFar, since both are divided by.
Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = 1.0f / std::tan(fovY * 0.5f);
    const float xScale = yScale / aspect;
    Matrix out = Matrix::Zero();
    out.m[0][0] = xScale;
    out.m[1][1] = yScale;
    out.m[2][2] = zFar / (zFar - zNear);
    // Copies view z into w, so the later divide by w shrinks distant points. With zNear 1 and zFar
    // 101, z = 1 maps to 0 and z = 101 to (102.01 - 1.01) / 101 = 1.
    out.m[2][3] = 1.0f;
    out.m[3][2] = -zNear * zFar / (zFar - zNear);
    return out;
}

Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix out;
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = 1.0f / (zFar - zNear);
    // Moves the centre of the box to the origin. With left 0 and right 800 the scale is 0.0025 and
    // the offset -1, so x = 800 lands on 1. Opposite bounds must differ.
    out.m[3][0] = (left + right) / (left - right);
    out.m[3][1] = (top + bottom) / (bottom - top);
    out.m[3][2] = zNear / (zNear - zFar);
    return out;
}

Matrix LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up)
{
    // The axes depend on each other in this order. If up is parallel to the view direction, the
    // cross product is zero and so are xAxis and yAxis.
    const Vector3 zAxis = Normalize(at - eye);
    const Vector3 xAxis = Normalize(Cross(up, zAxis));
    const Vector3 yAxis = Cross(zAxis, xAxis);
    // The axes fill the columns, which is the transpose and thus the inverse of the camera's
    // rotation. The last row takes eye to the origin.
    return Matrix(xAxis.x, yAxis.x, zAxis.x, 0.0f, xAxis.y, yAxis.y, zAxis.y, 0.0f, xAxis.z,
                  yAxis.z, zAxis.z, 0.0f, -Dot(xAxis, eye), -Dot(yAxis, eye), -Dot(zAxis, eye),
                  1.0f);
}

Matrix Transformation2D(const Vector2* scalingCenter, float scalingRotation, const Vector2* scaling,
                        const Vector2* rotationCenter, float rotation, const Vector2* translation)
{
    // A null pointer stands for the neutral value: no offset, or a scale of 1.
    const Vector2 sc = scalingCenter ? *scalingCenter : Vector2();
    const Vector2 s = scaling ? *scaling : Vector2(1.0f, 1.0f);
    const Vector2 rc = rotationCenter ? *rotationCenter : Vector2();
    const Vector2 t = translation ? *translation : Vector2();

    // Move the scaling centre to the origin, align the scaling axes, scale, undo both;
    // then rotate about the rotation centre and translate.
    Matrix m = Translation(-sc.x, -sc.y, 0.0f);
    m = Multiply(m, RotationZ(-scalingRotation));
    // With the centre at (10, 0) and a scale of 2, the point (12, 0) is now at 2, goes to 4, and
    // returns as 14.
    m = Multiply(m, Scaling(s.x, s.y, 1.0f));
    m = Multiply(m, RotationZ(scalingRotation));
    m = Multiply(m, Translation(sc.x, sc.y, 0.0f));
    m = Multiply(m, Translation(-rc.x, -rc.y, 0.0f));
    m = Multiply(m, RotationZ(rotation));
    // Undoing the rotation centre and the final translation are both plain offsets, so one matrix
    // does both.
    m = Multiply(m, Translation(rc.x + t.x, rc.y + t.y, 0.0f));
    return m;
}

// Expects scale, then rotation, then translation, without shear or mirroring. On failure
// translation and scale are already written, but rotation is untouched.
bool Decompose(const Matrix& m, Vector3& scale, Quaternion& rotation, Vector3& translation)
{
    translation = m.Translation();
    // Scaling before rotating multiplies each rotation row by its own factor, so the row lengths
    // give the factors back.
    scale = Vector3(Length(m.Row(0)), Length(m.Row(1)), Length(m.Row(2)));
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
    {
        return false;
    }
    Matrix r;
    r.SetRow(0, m.Row(0) / scale.x, 0.0f);
    r.SetRow(1, m.Row(1) / scale.y, 0.0f);
    r.SetRow(2, m.Row(2) / scale.z, 0.0f);
    rotation = QuaternionRotationMatrix(r);
    return true;
}
} // namespace NMath
