/*
 * Adds simple solids to a shared MeshBuilder, each through a temporary transform. Ball and Block
 * set it with Place, the two-ended shapes with Along, and Eye is built from three Balls. After
 * each primitive the transform goes back to base_, so later shapes start from the same placement.
 */
#include "content/characters/Sculpt.h"

namespace wk::content {

void Sculpt::Ball(const Vec3& aCenter, const Vec3& aRadii, Color aColor, int aSubdivisions, const Quat& aRotation) {
    Place(aCenter, aRotation, aRadii);
    b_.Sphere({0, 0, 0}, 1, aSubdivisions, aColor);
    b_.SetTransform(base_);
}

void Sculpt::Block(const Vec3& aCenter, const Vec3& aSize, Color aColor, const Quat& aRotation) {
    Place(aCenter, aRotation, {1, 1, 1});
    b_.Box({0, 0, 0}, aSize, aColor);
    b_.SetTransform(base_);
}

// Scale applies before the turn, so its x and z stay across the shape. From (0,0,0) to (0,0,2), y
// is turned onto z and aShape gets 2.
void Sculpt::Along(const Vec3& aFrom, const Vec3& aTo, const Vec3& aScale, const std::function<void(float)>& aShape) {
    Vec3 d = aTo - aFrom;
    Place(aFrom, Towards(d), aScale);
    aShape(d.Magnitude());
    b_.SetTransform(base_);
}

void Sculpt::Spike(const Vec3& aBase, const Vec3& aTip, float aRadius, Color aColor, int aSegments) {
    Along(aBase, aTip, {1, 1, 1}, [&](float length) { b_.Cone({0, 0, 0}, aRadius, length, aSegments, aColor); });
}

void Sculpt::Fin(const Vec3& aBase, const Vec3& aTip, float aWidth, float aDepth, Color aColor, int aSegments) {
    Along(aBase, aTip, {aWidth, 1, aDepth}, [&](float length) { b_.Cone({0, 0, 0}, 1, length, aSegments, aColor); });
}

void Sculpt::Rod(const Vec3& aFrom, const Vec3& aTo, float aRadius, Color aColor, int aSegments) {
    Along(aFrom, aTo, {1, 1, 1}, [&](float length) { b_.Cylinder({0, 0, 0}, aRadius, length, aSegments, aColor); });
}

void Sculpt::Eye(const Vec3& aCenter, float aRadius, const Vec3& aLook) {
    Vec3 look = aLook.Normalized();
    Ball(aCenter, {aRadius, aRadius, aRadius}, Rgb(250, 250, 250), 1);
    // The pupil reaches 0.72 + 0.55 = 1.27 radii out, so it bulges through the white.
    float p = aRadius * 0.55f;
    Ball(aCenter + look * (aRadius * 0.72f), {p, p, p}, Rgb(25, 20, 30), 0);
    float s = aRadius * 0.2f;
    // The sideways offset ignores aLook, so both eyes of a pair glint on the same side.
    Ball(aCenter + look * (aRadius * 0.95f) + Vec3{aRadius * 0.2f, aRadius * 0.25f, 0}, {s, s, s}, Rgb(255, 255, 255), 0);
}

}  // namespace wk::content
