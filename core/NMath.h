#pragma once
// Vector, matrix, quaternion and plane operations of the game's maths (see NMathTypes.h
// for the conventions: row vectors, v x M, left-handed, z in [0, 1]).
//
// Degenerate inputs give defined results rather than NaN where the game relies on it:
// normalising a zero vector, quaternion or plane gives zero; an axis rotation normalises
// its axis first; inverting a singular matrix reports failure and leaves the output alone.

#include "core/NMathTypes.h"

namespace NMath
{
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float TwoPi = 6.2831855f;

// ---- Vectors -----------------------------------------------------------------------------
float Dot(const Vector2& a, const Vector2& b);
float Dot(const Vector3& a, const Vector3& b);
float Dot(const Vector4& a, const Vector4& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
// The shared-helper form: out := a x b.
void Cross(Vector3& out, const Vector3& a, const Vector3& b);
float Length(const Vector2& v);
float Length(const Vector3& v);
float LengthSq(const Vector3& v);
float Length(const Vector4& v);
Vector2 Normalize(const Vector2& v);
Vector3 Normalize(const Vector3& v);
Vector4 Normalize(const Vector4& v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float s);
Vector3 Minimize(const Vector3& a, const Vector3& b);
Vector3 Maximize(const Vector3& a, const Vector3& b);
// Component-wise product.
// Catmull-Rom spline through v1 (s = 0) and v2 (s = 1), with v0 and v3 as neighbours.
Vector3 CatmullRom(const Vector3& v0, const Vector3& v1, const Vector3& v2, const Vector3& v3,
                   float s);

// (x, y, z, 1) x M, divided by the resulting w.
Vector3 TransformCoord(const Vector3& v, const Matrix& m);
// (x, y, z, 0) x M: directions and normals (no translation).
Vector3 TransformNormal(const Vector3& v, const Matrix& m);
// (x, y, z, 1) x M, without the divide.
Vector4 Transform(const Vector3& v, const Matrix& m);
Vector4 Transform(const Vector4& v, const Matrix& m);
Vector2 TransformCoord(const Vector2& v, const Matrix& m);

// ---- Matrices ----------------------------------------------------------------------------
void MatrixIdentity(Matrix& m);
Matrix Multiply(const Matrix& a, const Matrix& b);
Matrix Transpose(const Matrix& m);
float Determinant(const Matrix& m);
// out := m^-1; returns false (out untouched) when m is singular. determinant may be null.
bool Inverse(const Matrix& m, Matrix& out, float* determinant = nullptr);
// m^-1, or the identity when m is singular.
Matrix InverseOrIdentity(const Matrix& m);

Matrix Translation(float x, float y, float z);
Matrix Translation(const Vector3& t);
Matrix Scaling(float sx, float sy, float sz);
Matrix RotationX(float angle);
Matrix RotationY(float angle);
Matrix RotationZ(float angle);
// Rotation about an arbitrary axis (normalised first; a zero axis gives the identity).
Matrix RotationAxis(const Vector3& axis, float angle);
Matrix RotationQuaternion(const Quaternion& q);
// Roll about z first, then pitch about x, then yaw about y.
Matrix RotationYawPitchRoll(float yaw, float pitch, float roll);

Matrix PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);
Matrix LookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);

// 2D transformation (in the xy plane): scaling about scalingCenter along axes rotated by
// scalingRotation, then rotation about rotationCenter, then translation. Null pointers mean
// "none" (identity scaling, zero centres, zero translation).
Matrix Transformation2D(const Vector2* scalingCenter, float scalingRotation, const Vector2* scaling,
                        const Vector2* rotationCenter, float rotation, const Vector2* translation);

// Splits an affine matrix into scale, rotation and translation; false when a scale is 0.
bool Decompose(const Matrix& m, Vector3& scale, Quaternion& rotation, Vector3& translation);

// ---- Quaternions -------------------------------------------------------------------------
Quaternion QuaternionIdentity();
float Dot(const Quaternion& a, const Quaternion& b);
float Length(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);
Quaternion Conjugate(const Quaternion& q);
// The rotation that undoes q (conjugate over squared length; zero for a zero quaternion).
Quaternion Inverse(const Quaternion& q);
// The rotation q1 followed by q2: RotationQuaternion(Multiply(q1, q2)) equals
// RotationQuaternion(q1) x RotationQuaternion(q2).
Quaternion Multiply(const Quaternion& q1, const Quaternion& q2);
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle);
Quaternion QuaternionRotationMatrix(const Matrix& m);
Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll);
// Spherical interpolation along the shortest path.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// ---- Planes ------------------------------------------------------------------------------
Plane Normalize(const Plane& p);
// a*x + b*y + c*z + d (signed distance for a normalised plane).
float DotCoord(const Plane& p, const Vector3& v);
float DotNormal(const Plane& p, const Vector3& v);
Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
Plane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
// Where the segment a..b meets the plane; false when it is parallel.
bool PlaneIntersectLine(const Plane& p, const Vector3& a, const Vector3& b, Vector3& out);

} // namespace NMath
