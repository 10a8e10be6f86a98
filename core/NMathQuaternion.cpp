// Quaternion operations of NMath. Multiply(q1, q2) is "q1, then q2", matching the row-vector
// matrices: RotationQuaternion(Multiply(q1, q2)) = RotationQuaternion(q1) x RotationQuaternion(q2).

#include "core/NMath.h"

#include <cmath>

namespace NMath
{
// Creates, combines and interpolates rotations held as quaternions. The axis builder feeds the
// yaw, pitch and roll version, which chains its three turns through Multiply, and the matrix
// conversion reverses RotationQuaternion up to sign. Normalize and Inverse answer a zero
// quaternion with zero, not with the identity.
Quaternion QuaternionIdentity()
{
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

float Dot(const Quaternion& a, const Quaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float Length(const Quaternion& q)
{
    return std::sqrt(Dot(q, q));
}

Quaternion Normalize(const Quaternion& q)
{
    const float length = Length(q);
    if (!(length > 0.0f))
    {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Conjugate(const Quaternion& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// Dividing by the squared length makes this hold for non-unit input too; for a unit quaternion the
// result equals the conjugate.
Quaternion Inverse(const Quaternion& q)
{
    const float lengthSq = Dot(q, q);
    if (!(lengthSq > 0.0f))
    {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const Quaternion c = Conjugate(q);
    return {c.x / lengthSq, c.y / lengthSq, c.z / lengthSq, c.w / lengthSq};
}

Quaternion Multiply(const Quaternion& q1, const Quaternion& q2)
{
    // Hamilton product q2 * q1: the rotation q1 is applied first.
    const Quaternion& a = q2;
    const Quaternion& b = q1;
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Half the angle is used because a quaternion acts twice on a vector. A zero axis leaves x, y and
// z at 0, which RotationQuaternion turns into the identity.
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle)
{
    const Vector3 v = Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    return {v.x * s, v.y * s, v.z * s, std::cos(angle * 0.5f)};
}

// Expects a pure rotation, without scale. Each branch takes the root for a component that is well
// away from zero, because the others are divided by it.
Quaternion QuaternionRotationMatrix(const Matrix& m)
{
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    Quaternion q;
    if (trace > 0.0f)
    {
        // s is 4w, and each difference of mirrored cells is 4w times one component. The identity
        // has trace 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m.m[1][2] - m.m[2][1]) / s;
        q.y = (m.m[2][0] - m.m[0][2]) / s;
        q.z = (m.m[0][1] - m.m[1][0]) / s;
    }
    else if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2])
    {
        // s is now 4x. A half turn about x has the diagonal (1, -1, -1) and trace -1, so s = 4, x
        // = 1 and w = 0.
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        q.x = 0.25f * s;
        q.y = (m.m[0][1] + m.m[1][0]) / s;
        q.z = (m.m[0][2] + m.m[2][0]) / s;
        q.w = (m.m[1][2] - m.m[2][1]) / s;
    }
    else if (m.m[1][1] > m.m[2][2])
    {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        q.y = 0.25f * s;
        q.x = (m.m[0][1] + m.m[1][0]) / s;
        q.z = (m.m[1][2] + m.m[2][1]) / s;
        q.w = (m.m[2][0] - m.m[0][2]) / s;
    }
    else
    {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
        q.z = 0.25f * s;
        q.x = (m.m[0][2] + m.m[2][0]) / s;
        q.y = (m.m[1][2] + m.m[2][1]) / s;
        q.w = (m.m[0][1] - m.m[1][0]) / s;
    }
    return q;
}

Quaternion QuaternionRotationYawPitchRoll(float yaw, float pitch, float roll)
{
    const Quaternion qRoll = QuaternionRotationAxis({0.0f, 0.0f, 1.0f}, roll);
    const Quaternion qPitch = QuaternionRotationAxis({1.0f, 0.0f, 0.0f}, pitch);
    const Quaternion qYaw = QuaternionRotationAxis({0.0f, 1.0f, 0.0f}, yaw);
    return Multiply(Multiply(qRoll, qPitch), qYaw);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    float cosine = Dot(a, b);
    Quaternion target = b;
    if (cosine < 0.0f)
    {
        // q and -q are the same rotation; take the nearer one for the short way round.
        cosine = -cosine;
        target = b * -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly equal rotations keep the linear weights, as the sine would be close to zero; this
    // also keeps rounding above 1 out of acos.
    if (cosine < 0.9999f)
    {
        const float angle = std::acos(cosine);
        const float inverseSin = 1.0f / std::sin(angle);
        wa = std::sin((1.0f - t) * angle) * inverseSin;
        wb = std::sin(t * angle) * inverseSin;
    }
    return a * wa + target * wb;
}
} // namespace NMath
