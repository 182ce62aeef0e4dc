/*
 * Builds flat-shaded meshes from simple shapes. Every shape ends up in Triangle, which applies the
 * current transform and stores three separate vertices with one face normal and colour in the
 * chosen submesh. BuildInto then joins equal corners again, while each face keeps a last vertex of
 * its own to carry its normal and colour. The shapes differ in how they get the winding right:
 * Box, Grid and Quad order their corners, while the round ones let TriangleFacing turn each
 * triangle.
 */
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace wk {
namespace {
// Deterministic value in -1..1 for a direction (rock jitter).
float Hash(const Vec3& d) {
    float h = std::sin(d.x * 127.1f + d.y * 311.7f + d.z * 74.7f) * 43758.5453f;
    // The fractional part lies in 0..1 and is stretched to -1..1: 0.75 gives 0.5. floor keeps it
    // positive for negative h too: -0.25 becomes 0.75.
    return (h - std::floor(h)) * 2 - 1;
}
}  // namespace

// Later triangles go to this submesh. Negative numbers become 0, and skipping numbers leaves empty
// submeshes in between.
void MeshBuilder::SetSubmesh(int submesh) {
    submesh_ = std::max(0, submesh);
    if (static_cast<size_t>(submesh_) >= indices_.size()) indices_.resize(static_cast<size_t>(submesh_) + 1);
}

void MeshBuilder::Triangle(const Vec3& a0, const Vec3& b0, const Vec3& c0, Color color, Vec2 uva, Vec2 uvb, Vec2 uvc) {
    Vec3 a = transform_.MultiplyPoint3x4(a0), b = transform_.MultiplyPoint3x4(b0), c = transform_.MultiplyPoint3x4(c0);
    // Taken from the transformed corners, so the normal is right for the final shape even under
    // uneven scaling.
    Vec3 n = Cross(b - a, c - a).Normalized();
    auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vec3& p : {a, b, c}) {
        vertices_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(color);
    }
    uvs_.push_back(uva);
    uvs_.push_back(uvb);
    uvs_.push_back(uvc);
    // The list exists only if SetSubmesh or the initial state made it; submesh_ has to stay below
    // indices_.size().
    auto& idx = indices_[static_cast<size_t>(submesh_)];
    idx.push_back(base);
    idx.push_back(base + 1);
    idx.push_back(base + 2);
}

// Corners go round clockwise seen from the front, starting at texture coordinate (0, 0) with b
// above a. The two triangles share the diagonal from a to c.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color color) {
    Triangle(a, b, c, color, {0, 0}, {0, 1}, {1, 1});
    Triangle(a, c, d, color, {0, 0}, {1, 1}, {1, 0});
}

void MeshBuilder::Box(const Vec3& center, const Vec3& size, Color color) {
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3];
            // Crossing in this order makes the corners below run clockwise from outside for both
            // signs. For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, -1), and the face normal
            // comes out along +x.
            Vec3 v = Cross(u, n);
            Vec3 c = center + Scale(n, h);
            Vec3 su = Scale(u, h), sv = Scale(v, h);
            Quad(c - su - sv, c - su + sv, c + su + sv, c + su - sv, color);
        }
}

// Starts with the 12 corners and 20 faces of an icosahedron and splits each face into four per
// subdivision. Work is done on unit directions; radius, jitter and centre come in at the end.
void MeshBuilder::Sphere(const Vec3& center, float radius, int subdivisions, Color color, float jitter) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = p.Normalized();
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                         {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                                         {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // Capped at 3, which already gives 20 * 4 * 4 * 4 = 1280 faces; zero or less leaves the 20.
    for (int s = 0; s < std::min(subdivisions, 3); ++s) {
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            // The smaller index goes first, so the two faces on an edge, which walk it in opposite
            // directions, find the same midpoint and no duplicate is made.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Pushed out to the unit sphere; a plain midpoint would lie inside it and the result
            // would stay a faceted icosahedron.
            v.push_back(((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f).Normalized());
            return mid[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& tri : f) {
            int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
            // Three corner triangles and the middle one, in the parent's winding.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    auto place = [&](int i) {
        const Vec3& d = v[static_cast<size_t>(i)];
        // The jitter depends on the direction alone, so faces meeting at a corner move it alike
        // and no gaps open. With radius 2, jitter 0.1 and a hash of 0.5 the corner lies at
        // distance 2.1.
        return center + d * (radius * (1 + jitter * Hash(d)));
    };
    for (auto& tri : f) {
        Vec3 a = place(tri[0]), b = place(tri[1]), c = place(tri[2]);
        TriangleFacing(a, b, c, (a + b + c) / 3 - center, color);
    }
}

// Emits a triangle turned so that its front faces `outward`.
void MeshBuilder::TriangleFacing(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, Color color) {
    // Swapping two corners reverses the winding. The test runs before transform_ is applied, so
    // `outward` is in the same space as the corners.
    if (Dot(Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    Triangle(a, b, c, color);
}

void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments, Color color, bool capped) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, d1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        Vec3 p0 = base + d0, p1 = base + d1, q0 = top + d0, q1 = top + d1;
        // The sum of both edge directions points to the middle of this side, which is enough to
        // tell outside from inside.
        Vec3 out = d0 + d1;
        TriangleFacing(p0, q0, q1, out, color);
        TriangleFacing(p0, q1, p1, out, color);
        if (!capped) continue;
        TriangleFacing(top, q0, q1, Vec3::Up(), color);
        TriangleFacing(base, p0, p1, Vec3::Down(), color);
    }
}

void MeshBuilder::Cone(const Vec3& base, float radius, float height, int segments, Color color, bool capped) {
    segments = std::max(3, segments);
    Vec3 tip = base + Vec3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, d1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // A horizontal direction serves for the slanted side too, since its normal leans outward
        // as long as the height is positive.
        TriangleFacing(base + d0, tip, base + d1, d0 + d1, color);
        if (capped) TriangleFacing(base, base + d0, base + d1, Vec3::Down(), color);
    }
}

// Makes two triangles per cell, centred on `center` in x and z. Without a height function the grid
// is flat at center.y, and without a colour function it is white.
void MeshBuilder::Grid(const Vec3& center, float sizeX, float sizeZ, int cellsX, int cellsZ,
                       const std::function<float(float, float)>& height,
                       const std::function<Color(float, float, float)>& color) {
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    float dx = sizeX / static_cast<float>(cellsX), dz = sizeZ / static_cast<float>(cellsZ);
    float x0 = center.x - sizeX / 2, z0 = center.z - sizeZ / 2;
    // Corners are counted from 0 to the cell count inclusive: a size of 10 with 5 cells has 6
    // corners, 2 apart. The height function gets x and z with the centre added, before transform_,
    // and its result is added to center.y.
    auto at = [&](int i, int j) {
        float x = x0 + dx * static_cast<float>(i), z = z0 + dz * static_cast<float>(j);
        return Vec3{x, center.y + (height ? height(x, z) : 0), z};
    };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // This order runs clockwise seen from above, so the faces point up.
            Vec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            Vec3 m1 = (a + b + c) / 3, m2 = (a + c + d) / 3;
            // Each face is coloured by its centroid; the arguments go in as x, z and then the
            // height.
            Triangle(a, b, c, color ? color(m1.x, m1.z, m1.y) : Color::White());
            Triangle(a, c, d, color ? color(m2.x, m2.z, m2.y) : Color::White());
        }
}

// Replaces the mesh's contents with the builder's triangles, sharing vertices. A quad's six stored
// vertices become four: the first face ends at c, the second at d, and both use a and c. The
// builder is unchanged and can build again.
void MeshBuilder::BuildInto(Mesh& mesh, Uv uv) const {
    mesh.Clear();
    mesh.flatFaces = true;
    const bool keepUv = uv == Uv::Keep;
    // Every vertex made at a corner (position and texture coordinate); the
    // first one is the corner that faces share.
    struct Corner {
        float v[5];
        // Compares bits, in step with the hash below: 0.0 and -0.0 count as different corners, and
        // values that differ by rounding are not joined.
        bool operator==(const Corner& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const {
            uint32_t bits[5];
            std::memcpy(bits, c.v, sizeof bits);
            size_t h = 0;
            for (uint32_t b : bits) h = (h ^ b) * 0x100000001b3ull;
            return h;
        }
    };
    // One table serves all submeshes, so faces in different submeshes can share a corner's
    // vertices.
    std::unordered_map<Corner, std::vector<uint32_t>, CornerHash> made;
    made.reserve(vertices_.size());
    std::vector<bool> ends;  // whether a vertex is already some face's last one
    // Copies a stored vertex into the mesh and returns its new index. `ends` grows along with the
    // arrays, so it can be indexed by vertex.
    auto add = [&](uint32_t from) {
        auto v = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(vertices_[from]);
        mesh.normals.push_back(normals_[from]);
        mesh.colors.push_back(colors_[from]);
        // With uv dropped the mesh's array stays empty, and corners that differ only in uv are
        // joined.
        if (keepUv) mesh.uv.push_back(uvs_[from]);
        ends.push_back(false);
        return v;
    };
    mesh.SetSubMeshCount(static_cast<int>(indices_.size()));
    for (size_t s = 0; s < indices_.size(); ++s) {
        const std::vector<uint32_t>& in = indices_[s];
        std::vector<uint32_t> out;
        out.reserve(in.size());
        for (size_t i = 0; i + 2 < in.size(); i += 3) {
            const uint32_t c[3] = {in[i], in[i + 1], in[i + 2]};
            std::vector<uint32_t>* at[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3& p = vertices_[c[k]];
                const Vec2 t = keepUv ? uvs_[c[k]] : Vec2{};
                auto& list = made[Corner{{p.x, p.y, p.z, t.x, t.y}}];
                if (list.empty()) list.push_back(add(c[k]));
                // The pointer stays good while later corners are inserted: growing an
                // unordered_map does not move its elements.
                at[k] = &list;
            }
            // The face ends at a corner with a vertex that ends no other
            // face yet (its own last corner first), else at a new copy.
            int last = -1;
            uint32_t end = 0;
            for (int k : {2, 0, 1}) {
                for (uint32_t v : *at[k])
                    if (!ends[v]) {
                        last = k;
                        end = v;
                        break;
                    }
                if (last >= 0) break;
            }
            if (last < 0) {
                // Every vertex at the three corners already ends a face, so this one gets a fresh
                // copy. It joins the corner's list but not its front, which stays the shared
                // vertex.
                last = 2;
                end = add(c[2]);
                at[2]->push_back(end);
            }
            ends[end] = true;
            // The vertex may have been made by another face with that face's normal and colour.
            // Overwriting is harmless to others, because no earlier face ends at it and flat
            // drawing reads these values from the last vertex.
            mesh.normals[end] = normals_[c[last]];
            mesh.colors[end] = colors_[c[last]];
            // Turned, not mirrored: the winding stays.
            out.push_back((*at[(last + 1) % 3])[0]);
            // With `last` at 0 the face is written as corners 1, 2, 0: the same cycle, with the
            // ending vertex third.
            out.push_back((*at[(last + 2) % 3])[0]);
            out.push_back(end);
        }
        mesh.SetTriangles(std::move(out), static_cast<int>(s));
    }
    // Needed for the bounds, which Clear reset and the direct writes to the arrays did not
    // restore.
    mesh.MarkChanged();
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name, Uv uv) const {
    auto m = std::make_shared<Mesh>(name);
    BuildInto(*m, uv);
    return m;
}

}  // namespace wk
