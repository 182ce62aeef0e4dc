#pragma once
// A ribbon behind a moving object: points are dropped as it moves, each
// fades over `time` seconds; the strip faces the camera and carries its
// colour and alpha per vertex (use the "Ribbon" shader). Skid marks that
// stay on the ground are better built as a dynamic Mesh by their owner.
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace wk {

class TrailRenderer : public Renderable {
public:
    float time = 1;  // seconds a point lives
    float startWidth = 0.5f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.2f;
    bool emitting = true;
    std::shared_ptr<Material> material;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Adds the object's position when it moved far enough; ages the points.
    void Advance(float dt);
    void BuildMesh(const Vec3& cameraRight, const Vec3& cameraUp);
    const Mesh& mesh() const { return mesh_; }

    void LateUpdate() override;
    void CollectParts(const Vec3& cameraRight, const Vec3& cameraUp, std::vector<Part>& out) override;
    Mat4 WorldMatrix() const override { return Mat4::Identity(); }
    Bounds WorldBounds() const override;

private:
    struct Point {
        Vec3 position;
        float age;
    };
    std::deque<Point> points_;
    Mesh mesh_{"Trail"};
};

}  // namespace wk
