#pragma once
// Builds low-poly meshes: flat-shaded triangles with a colour per face,
// boxes, ico-spheres, cylinders, cones and height-field grids, all placed by
// the current transform. Faces are clockwise seen from the front. The
// meshes built have flat faces (Mesh::flatFaces).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace wk {

class MeshBuilder {
public:
    // Later shapes go into this submesh.
    void SetSubmesh(int submesh);
    // Later shapes are placed by this matrix (identity by default).
    void SetTransform(const Mat4& m) { transform_ = m; }

    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, Color color,
                  Vec2 uva = {0, 0}, Vec2 uvb = {0, 1}, Vec2 uvc = {1, 1});
    // a, b, c, d in clockwise order seen from the front.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color color);
    void Box(const Vec3& center, const Vec3& size, Color color);
    // subdivisions 0: icosahedron (20 faces), 1: 80 faces, 2: 320 faces.
    void Sphere(const Vec3& center, float radius, int subdivisions, Color color, float jitter = 0);
    // `capped` false leaves the end discs out (hidden ends save triangles).
    void Cylinder(const Vec3& base, float radius, float height, int segments, Color color, bool capped = true);
    void Cone(const Vec3& base, float radius, float height, int segments, Color color, bool capped = true);
    // A grid in x and z around `center` with heights from `height(x, z)`
    // and colours from `color(x, z, y)`.
    void Grid(const Vec3& center, float sizeX, float sizeZ, int cellsX, int cellsZ,
              const std::function<float(float, float)>& height,
              const std::function<Color(float, float, float)>& color);

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // Flat faces (see Mesh::flatFaces): corners of equal position (and
    // texture coordinate, unless `uv` drops them for untextured materials)
    // are shared, so that far fewer vertices are shaded than three a face.
    enum class Uv { Keep, Drop };
    void BuildInto(Mesh& mesh, Uv uv = Uv::Keep) const;
    std::shared_ptr<Mesh> Build(const std::string& name, Uv uv = Uv::Keep) const;

private:
    void TriangleFacing(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, Color color);
    Mat4 transform_;
    int submesh_ = 0;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::vector<uint32_t>> indices_{1};
};

}  // namespace wk
