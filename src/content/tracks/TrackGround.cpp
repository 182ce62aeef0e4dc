// The drivable ground (road and verges as one mesh with two materials), the
// land around it, water under bridges, and the walls along both sides.
#include <algorithm>
#include <cmath>

#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace wk::content {

namespace {

// Splits the quad along the a-c diagonal. Both triangles keep the caller's corner order, which
// decides the way the face looks.
void UvQuad(MeshBuilder& b, const Vec3& a, const Vec3& bb, const Vec3& c, const Vec3& d, Color color, Vec2 ua,
            Vec2 ub, Vec2 uc, Vec2 ud) {
    b.Triangle(a, bb, c, color, ua, ub, uc);
    b.Triangle(a, c, d, color, ua, uc, ud);
}

// Joins the submeshes' triangles into one index list and notes each one's triangle count and name
// in the same order. With counts 40 and 60, triangle 45 therefore belongs to the second. A submesh
// without a name in aNames gets an empty one.
std::shared_ptr<CollisionMesh> CollisionFrom(const Mesh& aMesh, const std::vector<std::string>& aNames) {
    auto c = std::make_shared<CollisionMesh>();
    c->positions = aMesh.vertices;
    c->uvs = aMesh.uv;
    for (int s = 0; s < aMesh.SubMeshCount(); ++s) {
        const auto& tris = aMesh.Triangles(s);
        c->indices.insert(c->indices.end(), tris.begin(), tris.end());
        c->submeshes.push_back({static_cast<int>(tris.size() / 3),
                                static_cast<size_t>(s) < aNames.size() ? aNames[static_cast<size_t>(s)] : ""});
    }
    return c;
}

// Smooth waves that depend on the point and seed alone, so a rebuilt track gets the same land. The
// weights 0.6, 0.25 and 0.4 add up to 1.25, so callers must expect -1.25 to 1.25, not -1 to 1.
float Noise(float x, float z, int seed) {
    float s = static_cast<float>(seed) * 1.37f;
    return std::sin(x * 0.021f + s) * std::cos(z * 0.017f - s * 0.7f) * 0.6f +
           std::sin((x + z) * 0.043f + s * 2.1f) * 0.25f + std::cos((x - z) * 0.011f + s) * 0.4f;
}

}  // namespace

std::shared_ptr<Material> LitMaterial(const std::string& aName, Color aColor) {
    auto m = std::make_shared<Material>("Lit");
    m->name = aName;
    m->SetColor(aColor);
    return m;
}

std::shared_ptr<Material> UnlitMaterial(const std::string& aName) {
    auto m = std::make_shared<Material>("Unlit");
    m->name = aName;
    return m;
}

MeshBuilder::Uv UvFor(const std::vector<std::shared_ptr<Material>>& aMaterials) {
    for (const auto& m : aMaterials)
        if (m && m->mainTexture()) return MeshBuilder::Uv::Keep;
    return MeshBuilder::Uv::Drop;
}

Object* MeshObject(Engine& anEngine, const std::string& aName, Object* aParent, const MeshBuilder& aBuilder,
                   std::vector<std::shared_ptr<Material>> aMaterials, bool aKeepUv) {
    Object* o = anEngine.CreateObject(aName, aParent);
    auto* r = o->AddComponent<MeshRenderer>();
    // UvFor reads the materials, so this has to come before they are moved into the renderer.
    r->mesh = aBuilder.Build(aName, aKeepUv ? MeshBuilder::Uv::Keep : UvFor(aMaterials));
    r->materials = std::move(aMaterials);
    return o;
}

// Measures the slope between two points 3 units apart around the distance, so the result pitches
// with the road; the world's up keeps it from rolling sideways.
Quat SurfaceRotation(const TrackLayout& aLayout, float aDistance) {
    Vec3 f = aLayout.AtDistance(aDistance + 1.5f).position - aLayout.AtDistance(aDistance - 1.5f).position;
    return Quat::LookRotation(f.Normalized(), Vec3::Up());
}

Object* GroundPiece(TrackContext& c, const std::string& aName, const PathSample& s, float aSide, Vec3 aSize,
                    const MeshBuilder& aLook, std::shared_ptr<Material> aMaterial) {
    Object* o = MeshObject(c.engine, aName, c.misc, aLook, {std::move(aMaterial)});
    o->layer = Layers::Ground;
    o->transform().SetPosition(s.Side(aSide) + Vec3{0, 0.02f, 0});
    o->transform().SetRotation(SurfaceRotation(c.layout, s.distance));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(aSize);
    // The object's origin is at the bottom of the box: a height of 0.4 puts the centre at 0.2, so
    // the box is not half sunk in the road.
    box->SetCenter({0, aSize.y * 0.5f, 0});
    return o;
}

// Blends the heights of the four grid points around (x, z), so it needs the grid from ComputeLand.
// Cell and fraction are both clamped, so a point outside the land gets the height at its border.
// At fx = 2.25 and fz = 5.5, cell (2, 5) is blended with tx = 0.25 and tz = 0.5.
float TrackContext::LandHeight(float x, float z) const {
    float fx = (x - landOrigin.x) / landCell, fz = (z - landOrigin.z) / landCell;
    int i = std::clamp(static_cast<int>(std::floor(fx)), 0, landCellsX - 1);
    int j = std::clamp(static_cast<int>(std::floor(fz)), 0, landCellsZ - 1);
    float tx = std::clamp(fx - static_cast<float>(i), 0.0f, 1.0f), tz = std::clamp(fz - static_cast<float>(j), 0.0f, 1.0f);
    auto at = [&](int a, int b) { return land[static_cast<size_t>(b * (landCellsX + 1) + a)]; };
    float h0 = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
    float h1 = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
    return h0 + (h1 - h0) * tz;
}

// Horizontal distance beyond the verge's outer edge, negative on the road or verges: 20 from the
// sample with a half zone of 12 gives 8. It is measured to a sample, not to the line between
// samples, so it can come out slightly large.
float TrackContext::ClearanceFromZone(const Vec3& p) const {
    const PathSample& s = layout.Samples()[static_cast<size_t>(layout.Nearest(p))];
    float dx = p.x - s.position.x, dz = p.z - s.position.z;
    return std::sqrt(dx * dx + dz * dz) - s.HalfZone();
}

void ComputeLand(TrackContext& c) {
    const float margin = 260;
    Vec3 lo = c.layout.BoundsMin() - Vec3{margin, 0, margin}, hi = c.layout.BoundsMax() + Vec3{margin, 0, margin};
    c.landOrigin = {lo.x, 0, lo.z};
    c.landCellsX = static_cast<int>(std::ceil((hi.x - lo.x) / c.landCell));
    c.landCellsZ = static_cast<int>(std::ceil((hi.z - lo.z) / c.landCell));
    c.land.assign(static_cast<size_t>((c.landCellsX + 1) * (c.landCellsZ + 1)), 0);
    c.landNearRoad.assign(c.land.size(), 0);

    const auto& samples = c.layout.Samples();
    float baseY = 1e9f;
    for (const PathSample& s : samples) baseY = std::min(baseY, s.position.y);
    struct River {
        Vec3 mid, along, across;
        float half;
        float bed;
    };
    std::vector<River> rivers;
    for (const TrackFeature* f : c.spec.Features(TrackFeature::Kind::Bridge)) {
        float from = f->at * c.layout.Length(), to = f->to * c.layout.Length();
        PathSample a = c.layout.AtDistance(from), b = c.layout.AtDistance(to), m = c.layout.AtDistance((from + to) / 2);
        float bed = std::min(a.position.y, b.position.y) - 7;
        // The gorge's full depth stops 8 short of each bridge end, which leaves room for the 6
        // units over which its banks rise. A bridge 60 long gives a half length of 22; one 20 long
        // would give 2 and is held at 4.
        rivers.push_back({m.position, m.forward, m.right, std::max(4.0f, (to - from) * 0.5f - 8), bed});
    }

    for (int j = 0; j <= c.landCellsZ; ++j)
        for (int i = 0; i <= c.landCellsX; ++i) {
            Vec3 p{c.landOrigin.x + c.landCell * static_cast<float>(i), 0, c.landOrigin.z + c.landCell * static_cast<float>(j)};
            const PathSample& s = samples[static_cast<size_t>(c.layout.Nearest(p))];
            float d = std::sqrt((p.x - s.position.x) * (p.x - s.position.x) + (p.z - s.position.z) * (p.z - s.position.z));
            float road = s.position.y - 0.6f;
            // Low hills everywhere, plus high ones that begin 70 from the road and reach their
            // full size at 230. Because Noise can fall to -1.25, the low hills can dip up to 0.65
            // times the hilliness below the lowest road point.
            float wild = baseY + c.look.hilliness * (Noise(p.x, p.z, c.spec.seed) + 0.6f) +
                         c.look.wildHeight * math::SmoothStep(0, 1, (d - 70) / 160) *
                             (0.6f + 0.4f * Noise(p.z * 1.7f, p.x * 1.3f, c.spec.seed + 5));
            // The change from road level to wild land starts 2 beyond the verge and takes 30: with
            // a half zone of 12, it begins at 14 from the sample, is half done at 29 and complete
            // at 44.
            float t = math::SmoothStep(0, 1, (d - s.HalfZone() - 2) / 30);
            float h = road + (wild - road) * t;
            if (d < s.HalfZone() + 2) h = road;
            for (const River& r : rivers) {
                Vec3 q = p - r.mid;
                float along = std::fabs(Dot(q, r.along)), across = std::fabs(Dot(q, r.across));
                // Full depth inside the gorge, fading out over 6 along the road and, from 90 to
                // 120, across it. This runs after the blend with the road, so the land under the
                // bridge is lowered too, and where gorges overlap each one works on what the last
                // left.
                float k = (1 - math::SmoothStep(0, 1, (along - r.half) / 6)) * (1 - math::SmoothStep(0, 1, (across - 90) / 30));
                h = h + (r.bed - h) * k;
            }
            auto k = static_cast<size_t>(j * (c.landCellsX + 1) + i);
            c.land[k] = h;
            // Marks points up to 8 beyond the verge, where BuildGround keeps full detail even in
            // the far version of the land.
            c.landNearRoad[k] = d < s.HalfZone() + 8;
        }
}

void BuildGround(TrackContext& c) {
    const TrackTheme& look = c.look;
    const auto& samples = c.layout.Samples();
    const size_t n = samples.size();

    // Road (submesh 0) and verges (submesh 1), with kerbs and a dashed centre
    // line: one mesh that the karts' ground ray reads, drawn as pieces of
    // kRoadPiece samples that cameras cull when they lie behind them.
    constexpr size_t kRoadPiece = 32;
    MeshBuilder road;
    std::vector<MeshBuilder> pieces((n + kRoadPiece - 1) / kRoadPiece);
    for (size_t i = 0; i < n; ++i) {
        const PathSample& a = samples[i];
        const PathSample& b = samples[(i + 1) % n];
        // The last strip ends at sample 0. Using that sample's own distance would run the texture
        // back over the whole lap within one strip, so its far end takes the track's length.
        float va = a.distance / 10, vb = (i + 1 == n ? c.layout.Length() : b.distance) / 10;
        struct Band {
            float from, to;
            int submesh;
            Color color;
        };
        bool kerb = (i / 2) % 2 == 0;
        Color roadColor = a.jump ? ((i / 2) % 2 == 0 ? look.accentB : look.roadDark) : look.road;
        Color lineColor = (i / 3) % 2 == 0 ? look.line : roadColor;
        Color vergeColor = (i / 6) % 2 == 0 ? look.verge : look.vergeDark;
        float hr = a.HalfRoad(), hz = a.HalfZone();
        float hrb = b.HalfRoad(), hzb = b.HalfZone();
        // Offsets as fractions of each end's own widths, so that narrowing roads stay seamless.
        const Band bands[] = {
            {-hz, -hr, 1, vergeColor},           {-hr, -hr + 1.0f, 0, kerb ? look.kerbA : look.kerbB},
            {-hr + 1.0f, -0.25f, 0, roadColor},  {-0.25f, 0.25f, 0, lineColor},
            {0.25f, hr - 1.0f, 0, roadColor},    {hr - 1.0f, hr, 0, kerb ? look.kerbA : look.kerbB},
            {hr, hz, 1, vergeColor},
        };
        // Finds the offset at b that matches one at a. The centre line and kerbs keep their
        // widths, while the lanes and verges stretch. With half roads of 6 and 5, the kerb's inner
        // edge at 5 goes to 0.25 + 4.75 / 4.75 * 3.75 = 4 and the road's edge at 6 goes to 5. The
        // half road must exceed 1.25 for a lane to have any width.
        auto mapB = [&](float o) {
            if (std::fabs(o) <= 0.25f) return o;
            float sign = o < 0 ? -1.0f : 1.0f, m = std::fabs(o);
            if (m <= hr) return sign * (m <= hr - 1 ? 0.25f + (m - 0.25f) / (hr - 1.25f) * (hrb - 1.25f) : hrb - (hr - m));
            return sign * (hrb + (m - hr) / (hz - hr) * (hzb - hrb));
        };
        for (const Band& band : bands) {
            Vec3 p0 = a.Side(band.from), p1 = b.Side(mapB(band.from)), p2 = b.Side(mapB(band.to)), p3 = a.Side(band.to);
            float u0 = (band.from + hz) / (2 * hz), u1 = (band.to + hz) / (2 * hz);
            // Every quad goes into the whole road, which serves collision and has its renderer
            // switched off below, and into the piece that is drawn, so both have the same surface.
            for (MeshBuilder* m : {&road, &pieces[i / kRoadPiece]}) {
                m->SetSubmesh(band.submesh);
                UvQuad(*m, p0, p1, p2, p3, band.color, {u0, va}, {u0, vb}, {u1, vb}, {u1, va});
            }
        }
    }
    const std::string theme = ThemeName(c.spec.theme);
    auto roadMat = LitMaterial(theme + "Road");
    auto vergeMat = LitMaterial(theme + "Verge_Offroad");
    // The last argument keeps the texture coordinates, which UvFor would drop for untextured
    // materials; CollisionFrom copies them below.
    Object* ground = MeshObject(c.engine, "Road", c.scenery, road, {roadMat, vergeMat}, true);
    ground->layer = Layers::Ground;
    auto* collider = ground->AddComponent<MeshCollider>();
    collider->SetMesh(CollisionFrom(*ground->GetComponent<MeshRenderer>()->mesh, {roadMat->name, vergeMat->name}));
    ground->GetComponent<MeshRenderer>()->SetEnabled(false);
    for (size_t k = 0; k < pieces.size(); ++k)
        MeshObject(c.engine, "RoadPiece" + std::to_string(k), ground, pieces[k], {roadMat, vergeMat});

    // Chequered start line, just above the road.
    MeshBuilder line;
    const PathSample& s0 = samples[0];
    const int squares = 10;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < squares; ++k) {
            float w = s0.width / squares;
            float o0 = -s0.HalfRoad() + w * static_cast<float>(k), o1 = o0 + w;
            Vec3 f0 = s0.forward * (static_cast<float>(row) * 1.2f - 1.2f), f1 = f0 + s0.forward * 1.2f;
            Vec3 up{0, 0.04f, 0};
            line.Quad(s0.Side(o0) + f0 + up, s0.Side(o0) + f1 + up, s0.Side(o1) + f1 + up, s0.Side(o1) + f0 + up,
                      (k + row) % 2 == 0 ? Color::White() : Color::Bytes(30, 30, 34));
        }
    MeshObject(c.engine, "StartLine", c.scenery, line, {LitMaterial("StartLine")});

    // The land, coloured by height and patches, in square pieces that
    // cameras cull when they lie behind them.
    float baseY = c.layout.BoundsMin().y;
    Theme theme0 = c.spec.theme;
    int seed = c.spec.seed;
    auto landColor = [&](float x, float z, float y) {
        float rise = y - baseY;
        float patch = Noise(x * 2.3f, z * 2.1f, seed + 3);
        Color col = patch > 0.25f ? look.groundAlt : look.ground;
        if (theme0 == Theme::Farm) {
            int fx = static_cast<int>(std::floor((x + z * 0.3f) / 36)), fz = static_cast<int>(std::floor((z - x * 0.3f) / 28));
            // The % operator keeps the sign of its left side, so 4 is added to bring k into 0..3:
            // fx = -1 and fz = 0 give -7 % 4 = -3, then 1.
            int k = ((fx * 7 + fz * 13) % 4 + 4) % 4;
            col = k == 0 ? look.groundAlt : k == 1 ? look.ground : k == 2 ? look.hill : look.vergeDark;
        } else if (theme0 == Theme::City) {
            int fx = static_cast<int>(std::floor(x / 48)), fz = static_cast<int>(std::floor(z / 48));
            col = ((fx + fz) % 3 == 0) ? look.ground : look.groundAlt;
        }
        // Height overrules the patches and fields. With a wildHeight of 40, land more than 22
        // above the lowest road point is hill and more than 38 is high hill; the higher test comes
        // second, as both hold up there.
        if (rise > c.look.wildHeight * 0.45f + 4) col = look.hill;
        if (rise > c.look.wildHeight * 0.8f + 6) col = look.hillHigh;
        if (rise < -4) col = look.rockDark;
        return col;
    };
    // Grid points come from their whole-land indices, so neighbouring
    // pieces share their edges exactly.
    auto landPoint = [&](int i, int j) {
        float x = c.landOrigin.x + c.landCell * static_cast<float>(i), z = c.landOrigin.z + c.landCell * static_cast<float>(j);
        return Vec3{x, c.LandHeight(x, z), z};
    };
    constexpr int kPieceCells = 16;
    constexpr float kLandFarDistance = 110;
    auto nearRoad = [&](int i, int j) { return c.landNearRoad[static_cast<size_t>(j * (c.landCellsX + 1) + i)] != 0; };
    auto triangle = [&](MeshBuilder& m, Vec3 a, Vec3 b, Vec3 d) {
        Vec3 mid = (a + b + d) / 3;
        m.Triangle(a, b, d, landColor(mid.x, mid.z, mid.y));
    };
    auto fineCell = [&](MeshBuilder& m, int i, int j) {
        Vec3 a = landPoint(i, j), b = landPoint(i, j + 1), cc = landPoint(i + 1, j + 1), d = landPoint(i + 1, j);
        triangle(m, a, b, cc);
        triangle(m, a, cc, d);
    };
    Object* land = c.engine.CreateObject("Land", c.scenery);
    auto landMaterial = LitMaterial(theme + "Land");
    for (int pj = 0; pj < c.landCellsZ; pj += kPieceCells)
        for (int pi = 0; pi < c.landCellsX; pi += kPieceCells) {
            int pi1 = std::min(pi + kPieceCells, c.landCellsX), pj1 = std::min(pj + kPieceCells, c.landCellsZ);
            MeshBuilder piece;
            for (int j = pj; j < pj1; ++j)
                for (int i = pi; i < pi1; ++i) fineCell(piece, i, j);
            // The far version: blocks of 2 x 2 cells as one, except beside
            // the road. A block keeps the middle point of each side it shares
            // with full-detail cells or with another piece, so that it meets
            // them without cracks.
            auto blockEnd = [](int from, int end) { return std::min(from + 2, end); };
            // One near-road point among a block's corners, side middles or centre is enough to
            // keep its full detail. The end is included, so a whole block tests 3 x 3 points.
            // Blocks outside the piece give false, and keepsMiddle handles those itself.
            auto fineBlock = [&](int bi, int bj) {
                if (bi < pi || bj < pj || bi >= pi1 || bj >= pj1) return false;
                for (int j = bj; j <= blockEnd(bj, pj1); ++j)
                    for (int i = bi; i <= blockEnd(bi, pi1); ++i)
                        if (nearRoad(i, j)) return true;
                return false;
            };
            MeshBuilder far;
            for (int bj = pj; bj < pj1; bj += 2)
                for (int bi = pi; bi < pi1; bi += 2) {
                    int bi1 = blockEnd(bi, pi1), bj1 = blockEnd(bj, pj1);
                    // A block cut to one cell by the piece's edge has no middle points to leave
                    // out, so it is copied cell by cell like those beside the road.
                    if (fineBlock(bi, bj) || bi1 - bi < 2 || bj1 - bj < 2) {
                        for (int j = bj; j < bj1; ++j)
                            for (int i = bi; i < bi1; ++i) fineCell(far, i, j);
                        continue;
                    }
                    // Sides in the fine cells' winding order: west, north, east, south.
                    auto keepsMiddle = [&](int side) {
                        int ni = bi + (side == 0 ? -2 : side == 2 ? 2 : 0), nj = bj + (side == 1 ? 2 : side == 3 ? -2 : 0);
                        bool outside = ni < pi || nj < pj || ni >= pi1 || nj >= pj1;
                        // A neighbour in another piece may be drawn at full detail while this one
                        // is not, so that side keeps its middle point. Without it, a side with
                        // heights 0, 3, 0 would be drawn straight at 0 and leave a gap 3 high.
                        return outside || fineBlock(ni, nj) || blockEnd(ni, pi1) - ni < 2 || blockEnd(nj, pj1) - nj < 2;
                    };
                    const int corners[4][2] = {{bi, bj}, {bi, bj + 2}, {bi + 2, bj + 2}, {bi + 2, bj}};
                    const int middles[4][2] = {{bi, bj + 1}, {bi + 1, bj + 2}, {bi + 2, bj + 1}, {bi + 1, bj}};
                    bool keep[4];
                    // The block's outline in winding order: corner k, then the middle of the side
                    // leading to the next corner if it is kept, 4 to 8 points in all.
                    std::vector<Vec3> ring;
                    for (int k = 0; k < 4; ++k) {
                        keep[k] = keepsMiddle(k);
                        ring.push_back(landPoint(corners[k][0], corners[k][1]));
                        if (keep[k]) ring.push_back(landPoint(middles[k][0], middles[k][1]));
                    }
                    // Fan from a corner whose two sides have no middle point
                    // (no triangle then lies flat along a side), else from the centre.
                    int fan = -1;
                    for (int k = 0; k < 4 && fan < 0; ++k)
                        if (!keep[k] && !keep[(k + 3) % 4]) fan = k;
                    if (fan < 0) {
                        Vec3 centre = landPoint(bi + 1, bj + 1);
                        for (size_t k = 0; k < ring.size(); ++k) triangle(far, centre, ring[k], ring[(k + 1) % ring.size()]);
                        continue;
                    }
                    size_t start = 0;
                    // Turns the corner's number into its place in the ring, as each kept middle
                    // before it takes a place too. If only side 0 keeps its middle, the fan corner
                    // is 2 and start is 2 + 1 = 3; the 5 points then make 3 triangles.
                    for (int k = 0; k < fan; ++k) start += keep[k] ? 2 : 1;
                    for (size_t k = 1; k + 1 < ring.size(); ++k)
                        triangle(far, ring[start], ring[(start + k) % ring.size()], ring[(start + k + 1) % ring.size()]);
                }
            std::string name = "Land_" + std::to_string(pi / kPieceCells) + "_" + std::to_string(pj / kPieceCells);
            Object* o = MeshObject(c.engine, name, land, piece, {landMaterial});
            auto* r = o->GetComponent<MeshRenderer>();
            r->lodMesh = far.Build(name + "Far", UvFor(r->materials));
            r->lodDistance = kLandFarDistance;
        }

    // Water in the gorges under bridges.
    for (const TrackFeature* f : c.spec.Features(TrackFeature::Kind::Bridge)) {
        float from = f->at * c.layout.Length(), to = f->to * c.layout.Length();
        PathSample m = c.layout.AtDistance((from + to) / 2);
        // ComputeLand digs the bed 7 below the same lower end, so water lying 4.5 below it is 2.5
        // deep.
        float level = std::min(c.layout.AtDistance(from).position.y, c.layout.AtDistance(to).position.y) - 4.5f;
        MeshBuilder water;
        Vec3 a = m.forward * ((to - from) * 0.5f), r = m.right * 120.0f;
        Vec3 mid{m.position.x, level, m.position.z};
        water.Quad(mid - a - r, mid + a - r, mid + a + r, mid - a + r, look.water);
        MeshObject(c.engine, "Water" + f->key, c.scenery, water, {LitMaterial(theme + "Water")});
    }
}

void BuildWalls(TrackContext& c) {
    const auto& samples = c.layout.Samples();
    const size_t n = samples.size();
    // Builds one side's wall as a closed strip. A negative inset places it at the verge's outer
    // edge; any other value places it that far outside the road's edge, so the AI's walls stand 1
    // beyond the road.
    auto ribbon = [&](float aInset, float aSign) {
        auto m = std::make_shared<CollisionMesh>();
        for (const PathSample& s : samples) {
            Vec3 p = s.Side(aSign * (aInset < 0 ? s.HalfZone() : s.HalfRoad() + aInset));
            m->positions.push_back(p + Vec3{0, -3, 0});
            m->positions.push_back(p + Vec3{0, 9, 0});
        }
        for (size_t i = 0; i < n; ++i) {
            // Sample i owns points 2i (bottom) and 2i + 1 (top). The modulo closes the ring: with
            // 100 samples the last strip joins points 198 and 199 to 0 and 1.
            auto a = static_cast<uint32_t>(2 * i), b = static_cast<uint32_t>(2 * ((i + 1) % n));
            m->indices.insert(m->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        return m;
    };
    for (auto [name, sign] : {std::pair{"InvisibleWallLeft", -1.0f}, std::pair{"InvisibleWallRight", 1.0f}}) {
        Object* wall = c.engine.CreateObject(name, c.scenery);
        wall->AddComponent<MeshCollider>()->SetMesh(ribbon(-1, sign));
    }
    Object* ai = c.engine.CreateObject("InvisibleWallAI", c.misc);
    for (auto [name, sign] : {std::pair{"InvisibleWallAILeft", -1.0f}, std::pair{"InvisibleWallAIRight", 1.0f}}) {
        Object* wall = c.engine.CreateObject(name, ai);
        wall->AddComponent<MeshCollider>()->SetMesh(ribbon(1.0f, sign));
    }

    // What the player sees of the walls: a low barrier along both sides, in
    // pieces that cameras cull when they lie behind them.
    constexpr size_t kBarrierPiece = 24;
    Object* barriers = c.engine.CreateObject("Barriers", c.scenery);
    auto barrierMaterial = LitMaterial(std::string(ThemeName(c.spec.theme)) + "Barrier");
    MeshBuilder barrier;
    int piece = 0;
    // The builder is replaced after each piece, or every piece would hold all the earlier ones as
    // well.
    auto finishPiece = [&] {
        MeshObject(c.engine, "Barrier" + std::to_string(++piece), barriers, barrier, {barrierMaterial});
        barrier = MeshBuilder();
    };
    const TrackTheme& look = c.look;
    for (size_t i = 0; i < n; ++i) {
        if (i % kBarrierPiece == 0 && i > 0) finishPiece();
        const PathSample& a = samples[i];
        const PathSample& b = samples[(i + 1) % n];
        if (a.tunnel) continue;
        Color col = (i / 3) % 2 == 0 ? look.accentA : look.accentC;
        if (c.spec.theme == Theme::Western || c.spec.theme == Theme::Farm) col = (i % 6 == 0) ? look.trunk : look.wood;
        if (c.spec.theme == Theme::Jurassic) col = (i / 2) % 2 == 0 ? look.rock : look.rockDark;
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 p0 = a.Side(sign * a.HalfZone()), p1 = b.Side(sign * b.HalfZone());
            Vec3 q0 = a.Side(sign * (a.HalfZone() + 0.6f)), q1 = b.Side(sign * (b.HalfZone() + 0.6f));
            // The bottom lies 0.6 under the sample, the level ComputeLand gives the land beside
            // the road, so no gap shows beneath the barrier.
            Vec3 h{0, a.bridge ? 1.3f : 1.0f, 0}, lo{0, -0.6f, 0};
            // Mirroring a side turns its winding round, so the two sides list their corners in
            // opposite order; sharing one order would turn one barrier's faces inside out.
            if (sign < 0) {
                barrier.Quad(p0 + lo, p0 + h, p1 + h, p1 + lo, col);
                barrier.Quad(p0 + h, q0 + h, q1 + h, p1 + h, Shade(col, 0.85f));
                barrier.Quad(q1 + lo, q1 + h, q0 + h, q0 + lo, Shade(col, 0.8f));
            } else {
                barrier.Quad(p1 + lo, p1 + h, p0 + h, p0 + lo, col);
                barrier.Quad(p1 + h, q1 + h, q0 + h, p0 + h, Shade(col, 0.85f));
                barrier.Quad(q0 + lo, q0 + h, q1 + h, q1 + lo, Shade(col, 0.8f));
            }
        }
    }
    finishPiece();
}

}  // namespace wk::content
