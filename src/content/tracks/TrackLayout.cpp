/*
 * Turns a track's control points into evenly spaced samples, then answers distance, nearest-point
 * and ground queries from them. Build runs four steps in a fixed order: sampling sets the lap
 * length, features are placed as fractions of that length, the checks read the finished samples,
 * and the grid is placed through AtDistance and GroundHeight. A failed check or a grid slot off
 * the ground throws TrackError, so no half-valid layout is returned. Indices and distances wrap,
 * because the last sample joins the first.
 */
#include "content/tracks/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wk::content {

namespace {

// Target spacing only: Sample stretches it slightly so a whole number of steps fits the lap. Check
// and GroundHeight also measure with it.
constexpr float kSampleStep = 2.0f;
constexpr int kSubSteps = 48;

// Centripetal Catmull-Rom point between p1 and p2 at u in [0, 1].
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    // Knots are spaced by the square root of the distance between points. The 1e-3 floor keeps
    // coincident points from giving equal knots, which would divide by zero in mix.
    auto knot = [](float t, const Vec3& a, const Vec3& b) {
        return t + std::max(std::sqrt(Distance(a, b)), 1e-3f);
    };
    float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    auto mix = [](const Vec3& a, const Vec3& b, float ta, float tb, float tt) {
        return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
    };
    // Repeated blending narrows four points to three, two and then one. At u = 0 the result is p1
    // and at u = 1 it is p2, so consecutive segments meet.
    Vec3 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
    Vec3 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
    return mix(b1, b2, t1, t2, t);
}

float Wrap(float aDistance, float aLength) {
    float d = std::fmod(aDistance, aLength);
    return d < 0 ? d + aLength : d;
}

// Signed distance from a to b along a loop of the given length, in (-L/2, L/2].
float LoopDelta(float a, float b, float aLength) {
    // On a loop of 1000, from 990 to 10 gives -980, wrapped to 20. The other way gives 980, which
    // is over half the loop and becomes -20.
    float d = Wrap(b - a, aLength);
    return d > aLength * 0.5f ? d - aLength : d;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto cross = [](Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // Each segment's ends must lie strictly on opposite sides of the other. A zero cross product,
    // meaning a touch or collinear points, does not count as crossing.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

Vec2 Xz(const Vec3& v) { return {v.x, v.z}; }

std::string Fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

TrackLayout TrackLayout::Build(const TrackSpec& aSpec) {
    TrackLayout layout;
    layout.Sample(aSpec);
    layout.ApplyFeatures(aSpec);
    layout.Check(aSpec);
    layout.PlaceGrid(aSpec);
    return layout;
}

void TrackLayout::Sample(const TrackSpec& aSpec) {
    const auto& cp = aSpec.path;
    const int n = static_cast<int>(cp.size());
    struct Fine {
        Vec3 p;
        float width;
        int point;
        float distance;
    };
    std::vector<Fine> fine;
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3& p0 = cp[static_cast<size_t>((i + n - 1) % n)].position;
        const Vec3& p1 = cp[static_cast<size_t>(i)].position;
        const Vec3& p2 = cp[static_cast<size_t>((i + 1) % n)].position;
        const Vec3& p3 = cp[static_cast<size_t>((i + 2) % n)].position;
        float w1 = cp[static_cast<size_t>(i)].width, w2 = cp[static_cast<size_t>((i + 1) % n)].width;
        // u stops short of 1, since the next segment's first point is this one's end; a duplicate
        // would add a zero-length step.
        for (int k = 0; k < kSubSteps; ++k) {
            float u = static_cast<float>(k) / kSubSteps;
            Vec3 p = CatmullRom(p0, p1, p2, p3, u);
            if (!fine.empty()) total += Distance(fine.back().p, p);
            // The point index switches halfway through the segment, so error messages name the
            // closer end in curve parameter.
            fine.push_back({p, math::SmoothStep(w1, w2, u), u < 0.5f ? i : (i + 1) % n, total});
        }
    }
    total += Distance(fine.back().p, fine.front().p);
    // Measured before jumps and bridges raise the road, so the lap length does not include their
    // added height.
    pLength = total;

    int count = std::max(8, static_cast<int>(std::lround(total / kSampleStep)));
    // A lap of 1000.6 gives 500 samples with a step of 2.0012, so the gap from the last sample
    // back to the first equals the others.
    float step = total / static_cast<float>(count);
    pSamples.clear();
    // j only moves forward because d grows with s, so the fine points are walked once for all
    // samples.
    size_t j = 0;
    for (int s = 0; s < count; ++s) {
        float d = step * static_cast<float>(s);
        while (j + 1 < fine.size() && fine[j + 1].distance < d) ++j;
        const Fine& a = fine[j];
        const Fine& b = j + 1 < fine.size() ? fine[j + 1] : fine.front();
        // Past the last fine point the segment closes onto the first, whose stored distance is 0;
        // the lap total stands in for it.
        float bDist = j + 1 < fine.size() ? b.distance : total;
        float t = bDist > a.distance ? (d - a.distance) / (bDist - a.distance) : 0;
        PathSample ps;
        ps.position = LerpUnclamped(a.p, b.p, t);
        ps.width = a.width + (b.width - a.width) * t;
        ps.verge = aSpec.verge;
        ps.distance = d;
        ps.controlPoint = a.point;
        pSamples.push_back(ps);
    }
    for (size_t s = 0; s < pSamples.size(); ++s) {
        const Vec3& prev = pSamples[(s + pSamples.size() - 1) % pSamples.size()].position;
        const Vec3& next = pSamples[(s + 1) % pSamples.size()].position;
        // The direction spans both neighbours and is flattened, so heights added later by
        // ApplyFeatures leave forward and right valid.
        Vec3 f = next - prev;
        f.y = 0;
        pSamples[s].forward = f.Normalized();
        pSamples[s].right = {pSamples[s].forward.z, 0, -pSamples[s].forward.x};
    }
}

// Heights are added to what is already there, so overlapping features stack.
void TrackLayout::ApplyFeatures(const TrackSpec& aSpec) {
    for (const TrackFeature& f : aSpec.features) {
        float from = f.at * pLength, to = f.to * pLength;
        for (PathSample& s : pSamples) {
            float delta = LoopDelta(from, s.distance, pLength);
            switch (f.kind) {
                case TrackFeature::Kind::Jump: {
                    // A kicker: the rise steepens towards its lip, then the road drops back.
                    constexpr float kRise = 18, kDrop = 5;
                    // With height 2, a sample 9 units before the lip rises 0.5, one at the lip
                    // rises 2, and one 2.5 units past it rises 1. Only the rise is flagged as a
                    // jump.
                    if (delta > -kRise && delta <= 0) {
                        float t = (delta + kRise) / kRise;
                        s.position.y += f.height * t * t;
                        s.jump = true;
                    } else if (delta > 0 && delta < kDrop) {
                        s.position.y += f.height * (1 - delta / kDrop);
                    }
                    break;
                }
                case TrackFeature::Kind::Bridge:
                    if (delta >= 0 && s.distance <= to + (to < from ? pLength : 0)) {
                        float t = to > from ? delta / (to - from) : 0;
                        // Half a sine wave, zero at both ends and 3 units high in the middle: a
                        // bridge from 100 to 140 peaks at 120.
                        s.position.y += 3.0f * std::sin(t * kPi);
                        s.bridge = true;
                        // The narrower verge shrinks HalfZone, which the later clearance, corner
                        // and grid checks all use.
                        s.verge = std::min(s.verge, 1.5f);
                    }
                    break;
                case TrackFeature::Kind::Tunnel:
                    if (delta >= 0 && delta <= to - from) s.tunnel = true;
                    break;
                default:
                    break;
            }
        }
    }
}

void TrackLayout::Check(const TrackSpec& aSpec) const {
    const auto& cp = aSpec.path;
    auto fail = [&](const std::string& aWhat) { throw TrackError(aSpec.file + ": " + aWhat); };

    // The loop closes by itself; a last point far beyond the usual spacing means
    // the author left the circuit open.
    std::vector<float> gaps;
    // Needs at least two control points, or there is no gap to take a median from. The closing gap
    // is left out so it cannot skew the value it is compared with.
    for (size_t i = 0; i + 1 < cp.size(); ++i) gaps.push_back(Distance(cp[i].position, cp[i + 1].position));
    std::vector<float> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    float median = sorted[sorted.size() / 2];
    float closing = Distance(cp.back().position, cp.front().position);
    // Both limits must be passed: with a median of 50, a closing gap of 120 fails, but with a
    // median of 20 a gap of 60 is still accepted.
    if (closing > 2.2f * median && closing > 80)
        fail("the path is open: its last point " + cp.back().key + " is " + Fixed(closing) + " units from its first point " +
             cp.front().key + " (points are usually " + Fixed(median) + " apart)");

    const size_t n = pSamples.size();
    auto nameOf = [&](size_t s) { return cp[static_cast<size_t>(pSamples[s].controlPoint)].key; };
    for (size_t i = 0; i < n; ++i) {
        // Only x and z are compared, so a road passing over itself on a bridge is also rejected.
        Vec2 a = Xz(pSamples[i].position), b = Xz(pSamples[(i + 1) % n].position);
        for (size_t j = i + 2; j < n; ++j) {
            // The last and first segments share an end point, just like the neighbours skipped by
            // starting at i + 2.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(a, b, Xz(pSamples[j].position), Xz(pSamples[(j + 1) % n].position)))
                fail("the path crosses itself near " + nameOf(i) + " and " + nameOf(j));
        }
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            const PathSample& p = pSamples[i];
            const PathSample& q = pSamples[j];
            float along = std::fabs(LoopDelta(p.distance, q.distance, pLength));
            float clearance = p.HalfZone() + q.HalfZone() + 3;
            // Samples close along the path are naturally close in space. With width 14 and verge 4
            // on both, clearance is 25 and pairs under 70 units apart along the lap are skipped.
            if (along < 2 * clearance + 20) continue;
            if ((Xz(p.position) - Xz(q.position)).Length() < clearance)
                fail("the road runs into itself near " + nameOf(i) + " and " + nameOf(j));
        }
    }
    // The inner wall must not fold over: the turning radius stays above the zone.
    for (size_t i = 0; i < n; ++i) {
        const int span = 3;
        const PathSample& a = pSamples[(i + n - span) % n];
        const PathSample& b = pSamples[(i + span) % n];
        float turn = Angle(a.forward, b.forward) * kDeg2Rad;
        if (turn < 1e-4f) continue;
        // Radius is arc length over turning angle: about 12 units across six steps, so a turn of 1
        // radian gives 12, too tight for a half zone of 11 that needs 13.
        float radius = (2 * span * kSampleStep) / turn;
        float need = pSamples[i].HalfZone() + 2;
        if (radius < need)
            fail("the corner near " + nameOf(i) + " is too tight: radius " + Fixed(radius) + ", the road needs " +
                 Fixed(need));
    }
}

void TrackLayout::PlaceGrid(const TrackSpec& aSpec) {
    pStart.clear();
    for (int g = 1; g <= 8; ++g) {
        // Negative distances wrap to the end of the lap. With behind 6 and spacing 4, slot 3 sits
        // 14 units before the line.
        PathSample s = AtDistance(-(aSpec.grid.behind + aSpec.grid.spacing * static_cast<float>(g - 1)));
        // Odd slots go left of the centre line and even slots right, giving a staggered grid.
        float lateral = (g % 2 == 1 ? -1.0f : 1.0f) * aSpec.grid.side;
        Vec3 p = s.Side(lateral);
        float h = 0;
        // The slot must also stay one unit inside the wall line, which is stricter than
        // GroundHeight alone.
        if (!GroundHeight(p, h) || std::fabs(lateral) > s.HalfZone() - 1) {
            char name[24];
            std::snprintf(name, sizeof name, "StartPos%03d", g);
            throw TrackError(aSpec.file + ": " + name + " lies over no ground (" + Fixed(std::fabs(lateral)) +
                             " units from the centre line, the ground reaches " + Fixed(s.HalfZone() - 1) + ")");
        }
        p.y = h + 0.5f;
        pStart.push_back({p, Quat::LookRotation(s.forward, Vec3::Up())});
    }
    // Starts inverted so the first wall point replaces both corners.
    pMin = {1e9f, 1e9f, 1e9f};
    pMax = {-1e9f, -1e9f, -1e9f};
    for (const PathSample& s : pSamples)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 p = s.Side(side * s.HalfZone());
            pMin = {std::min(pMin.x, p.x), std::min(pMin.y, p.y), std::min(pMin.z, p.z)};
            pMax = {std::max(pMax.x, p.x), std::max(pMax.y, p.y), std::max(pMax.z, p.z)};
        }
}

PathSample TrackLayout::AtDistance(float aDistance) const {
    float d = Wrap(aDistance, pLength);
    float step = pLength / static_cast<float>(pSamples.size());
    // Rounding can bring d / step up to the sample count, so the index is clamped to the last
    // sample.
    size_t i = std::min(pSamples.size() - 1, static_cast<size_t>(d / step));
    const PathSample& a = pSamples[i];
    const PathSample& b = pSamples[(i + 1) % pSamples.size()];
    float t = (d - a.distance) / step;
    // Flags, verge and control point cannot be blended here, so they come from the nearer sample;
    // the fields below are then overwritten with interpolated values.
    PathSample s = t < 0.5f ? a : b;
    s.position = LerpUnclamped(a.position, b.position, t);
    s.width = a.width + (b.width - a.width) * t;
    s.forward = LerpUnclamped(a.forward, b.forward, t).Normalized();
    s.right = {s.forward.z, 0, -s.forward.x};
    s.distance = d;
    return s;
}

PathSample TrackLayout::At(float aFraction) const { return AtDistance(aFraction * pLength); }

// Scans all samples by squared distance, which orders them the same without a square root. On a
// tie the lower index wins.
int TrackLayout::Nearest(const Vec3& aPoint) const {
    int best = 0;
    float bestD = 1e30f;
    for (size_t i = 0; i < pSamples.size(); ++i) {
        float dx = pSamples[i].position.x - aPoint.x, dz = pSamples[i].position.z - aPoint.z;
        float d = dx * dx + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool TrackLayout::GroundHeight(const Vec3& aPoint, float& aHeight) const {
    const PathSample& s = pSamples[static_cast<size_t>(Nearest(aPoint))];
    Vec3 d = aPoint - s.position;
    float lateral = Dot(d, s.right);
    // The along-path limit of 4 units rejects points that are beside no sample, even when their
    // sideways offset is small.
    if (std::fabs(lateral) > s.HalfZone() || std::fabs(Dot(d, s.forward)) > 2 * kSampleStep) return false;
    // The height is the nearest sample's own, not interpolated, so it changes in small steps along
    // a slope.
    aHeight = s.position.y;
    return true;
}

}  // namespace wk::content
