#pragma once
// The maths types of the game: vectors, 4x4 matrices, quaternions and planes.
//
// Conventions (the ones the whole game is written against):
// - row vectors: a point p is transformed as p x M, so M1 x M2 applies M1 first;
// - matrices are row-major, the translation sits in the fourth row (m[3][0..2]);
// - left-handed coordinates, clip-space z in [0, 1];
// - a quaternion is (x, y, z, w) with w the scalar part.
// Plain aggregates: they are copied freely, zero-initialised with {} and stored in files
// and datagrams field by field.

namespace NMath
{
struct Vector2
{
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2& o) const = default;
};

struct Vector3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const
    {
        const float inv = 1.0f / s;
        return {x * inv, y * inv, z * inv};
    }
    constexpr Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr bool operator==(const Vector3& o) const = default;
};

constexpr Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

struct Vector4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector4 operator+(const Vector4& o) const
    {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    constexpr Vector4 operator-(const Vector4& o) const
    {
        return {x - o.x, y - o.y, z - o.z, w - o.w};
    }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    constexpr bool operator==(const Vector4& o) const = default;
};

struct Quaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr Quaternion operator+(const Quaternion& o) const
    {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    constexpr Quaternion operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Quaternion& o) const = default;
};

// a*x + b*y + c*z + d = 0; (a, b, c) is the normal.
struct Plane
{
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(float a_, float b_, float c_, float d_) : a(a_), b(b_), c(c_), d(d_) {}
    constexpr Vector3 Normal() const { return {a, b, c}; }
    constexpr bool operator==(const Plane& o) const = default;
};

// Row-major 4x4 matrix, m[row][column]. Default-constructed as the identity.
struct Matrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr Matrix() = default;
    constexpr Matrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                     float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                     float m43, float m44)
        : m{{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}}
    {
    }

    static constexpr Matrix Identity() { return Matrix(); }
    static constexpr Matrix Zero()
    {
        return Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    constexpr float& operator()(int row, int column) { return m[row][column]; }
    constexpr float operator()(int row, int column) const { return m[row][column]; }

    // Rows 0..2 as vectors (the basis axes of a rotation), row 3 the translation.
    constexpr Vector3 Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }
    constexpr void SetRow(int row, const Vector3& v, float w)
    {
        m[row][0] = v.x;
        m[row][1] = v.y;
        m[row][2] = v.z;
        m[row][3] = w;
    }
    constexpr Vector3 Translation() const { return Row(3); }

    constexpr const float* Data() const { return &m[0][0]; }
    constexpr float* Data() { return &m[0][0]; }

    bool operator==(const Matrix& o) const;
};

// A Matrix product: a x b (apply a, then b).
Matrix operator*(const Matrix& a, const Matrix& b);

} // namespace NMath
