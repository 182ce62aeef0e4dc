#pragma once
// Shapes for the drivers' low-poly parts, placed by centre, ends and radii
// rather than by matrices: ellipsoids, blocks, cones from a base towards a
// tip, rods between two points, and cartoon eyes.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

namespace wk::content {

class Sculpt {
public:
    // Every shape is further placed by aPlacement.
    explicit Sculpt(MeshBuilder& aBuilder, const Mat4& aPlacement = Mat4::Identity()) : b_(aBuilder), base_(aPlacement) {}

    // An ellipsoid; subdivision 0 is chunky (20 faces), 1 is rounder (80).
    void Ball(const Vec3& aCenter, const Vec3& aRadii, Color aColor, int aSubdivisions = 1,
              const Quat& aRotation = Quat::Identity());
    void Block(const Vec3& aCenter, const Vec3& aSize, Color aColor, const Quat& aRotation = Quat::Identity());
    // A cone whose base circle sits at aBase and whose point is aTip.
    void Spike(const Vec3& aBase, const Vec3& aTip, float aRadius, Color aColor, int aSegments = 6);
    // A cone flattened across, for ears and fins: aWidth across x, aDepth across z of its own frame.
    void Fin(const Vec3& aBase, const Vec3& aTip, float aWidth, float aDepth, Color aColor, int aSegments = 6);
    void Rod(const Vec3& aFrom, const Vec3& aTo, float aRadius, Color aColor, int aSegments = 6);
    // A white eyeball with a dark pupil looking along aLook.
    void Eye(const Vec3& aCenter, float aRadius, const Vec3& aLook);

private:
    static Quat Towards(const Vec3& aDirection) { return Quat::FromToRotation(Vec3::Up(), aDirection); }
    // Runs aShape(length) in a frame whose y runs from aFrom to aTo.
    void Along(const Vec3& aFrom, const Vec3& aTo, const Vec3& aScale, const std::function<void(float)>& aShape);
    void Place(const Vec3& t, const Quat& r, const Vec3& s) { b_.SetTransform(base_ * Mat4::TRS(t, r, s)); }
    MeshBuilder& b_;
    Mat4 base_;
};

inline constexpr Color Rgb(int r, int g, int b) { return Color::Bytes(r, g, b); }

}  // namespace wk::content
