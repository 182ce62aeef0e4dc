/*
 * Plain value types made of floats, with short operations inline and longer ones in Math.cpp.
 * Default values are neutral: zero vectors, white, the identity rotation and the identity matrix.
 * Comparison with == is exact, so results of arithmetic may differ in the last bit. Rotations and
 * matrices combine right to left: for unit quaternions (a * b) * v is a * (b * v), up to rounding.
 * Normalized, Project and Angle answer near-zero lengths with a fallback value and do not divide
 * by them.
 */
#pragma once
// Small vector, quaternion and matrix types. Left-handed, y up, z forward;
// angles in degrees at the API, as the game's data gives them.
#include <algorithm>
#include <cmath>

namespace wk {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vec3&) const = default;
    // Index 2 is z, and so is any value other than 0 and 1; the range is not checked.
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    // Saves the square root when comparing lengths, but the limit must then be squared as well.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        // A length of 1e-5 or less gives the zero vector, so callers can test for zero, as
        // LookRotation does, and never meet infinities from the division.
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

inline Vec3 operator*(float s, const Vec3& v) { return v * s; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands sets the sign: Cross(Up, Forward) is Right, the order LookRotation
// uses.
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
// A t outside 0 to 1 extrapolates: between 0 and 10, t = 1.5 gives 15 where Lerp stops at 10.
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// Dividing by the squared length means onNormal need not be a unit vector. A near-zero one gives
// zero, and ProjectOnPlane then returns v unchanged.
inline Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float d = Dot(onNormal, onNormal);
    return d < 1e-12f ? Vec3{} : onNormal * (Dot(v, onNormal) / d);
}
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) { return v - Project(v, n); }
// Unsigned angle in degrees.
inline float Angle(const Vec3& a, const Vec3& b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can carry the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
}
inline Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float m = v.Magnitude();
    // Scaling keeps the direction: (6, 8, 0) with a limit of 5 has length 10 and becomes (3, 4,
    // 0). The m > 0 test avoids a division by zero when the limit is negative.
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    bool operator==(const Vec4&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float ar, float ag, float ab, float aa = 1.0f) : r(ar), g(ag), b(ab), a(aa) {}
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the other channels. None of these operators clamps, so channels
    // can leave the 0 to 1 range.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0-255 channels.
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// For a unit rotation, x, y and z hold the axis times the sine of half the angle, and w holds the
// cosine. Negating all four gives the same rotation, yet == tells the two apart; Angle does not.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    bool operator==(const Quat&) const = default;

    // The right operand turns first, so swapping the operands generally gives another rotation.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Gives the same as q * v * q.Inverse() for a unit quaternion, with two cross products in
    // place of two full quaternion products.
    Vec3 operator*(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at unit length; normalise a quaternion
    // that may have drifted first.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion of almost no length has no direction to keep and becomes the identity.
        return m > 1e-9f ? Quat{x / m, y / m, z / m, w / m} : Identity();
    }

    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Rotation by z, then x, then y (degrees), the usual order for yaw-pitch-roll data.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    Vec3 EulerAngles() const;  // degrees in [0, 360)
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float Angle(const Quat& a, const Quat& b);
};

inline float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Column-major 4x4 matrix (m[col*4+row]), as GL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Arguments come row first although storage runs by column: (0, 3), the x translation, is
    // m[12].
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(const Vec3& p) const;    // with perspective divide
    Vec3 MultiplyPoint3x4(const Vec3& p) const; // affine
    Vec3 MultiplyVector(const Vec3& v) const;
    Vec4 operator*(const Vec4& v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t);
    static Mat4 Rotate(const Quat& q);
    static Mat4 ScaleM(const Vec3& s);
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    // Left-handed view looking down +z; maps to GL clip space.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
};

namespace math {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Undoes Lerp, also for a falling range: a = 10, b = 0, v = 2.5 gives 0.75. Equal ends give 0,
// which avoids dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself makes the last step land exactly: from 0 to 1 in steps of 0.4 the
    // values are 0.4, 0.8 and 1.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Rounding down makes negative input wrap upwards, unlike fmod: -30 with length 360 gives 330. The
// clamp trims rounding errors at the ends, and length must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20. From 10 to 350 the 340 is over half a turn and
    // becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve has zero slope at both ends: t = 0.25 becomes 0.15625, while 0.5 stays 0.5. Here t
    // is a blend factor, not a value between from and to.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace math

}  // namespace wk
