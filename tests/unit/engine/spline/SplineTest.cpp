/*
 * Checks closed curves through their lengths, points at fractions of the length and nearest-point
 * searches. Two shapes with known answers feed the cases: a polygon whose distances can be worked
 * out by hand, and a round curve for the smooth kind. Most round-curve checks go from fraction to
 * point and back, so the two directions must agree. The last case places a curve on a scene object
 * and checks which coordinates each query uses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineShape.h"

using namespace wk;

namespace {

// A square of side 250 as a polygon: length 1000, corners at the knots.
Spline Square() { return Spline({{0, 0, 0}, {0, 0, 250}, {250, 0, 250}, {250, 0, 0}}, Spline::Kind::Linear); }

// A circle of radius 100 through 24 knots.
Spline Circle(float radius = 100, int knots = 24) {
    std::vector<Vec3> p;
    // The loop stops short of a full turn because the curve closes itself; the first point is not
    // repeated at the end.
    for (int i = 0; i < knots; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(knots);
        p.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return Spline(p);
}

TEST(Spline, PolygonLengthAndPointsAtFractions) {
    Spline s = Square();
    EXPECT_FLOAT_EQ(s.Length(), 1000);
    struct {
        float alpha;
        Vec3 point;
    } cases[] = {
        {0, {0, 0, 0}},       {0.1f, {0, 0, 100}},  {0.25f, {0, 0, 250}}, {0.3f, {50, 0, 250}},
        {0.75f, {250, 0, 0}}, {1.0f, {0, 0, 0}},    {1.1f, {0, 0, 100}},  {-0.25f, {250, 0, 0}},
    };
    // Fractions outside 0 to 1 wrap round the loop: 1.1 lands where 0.1 does and -0.25 where 0.75
    // does. For 0.3 the distance is 300, which is the whole first side of 250 plus 50 along the
    // second, giving (50, 0, 250).
    for (const auto& c : cases) EXPECT_LT(Distance(s.PointAt(c.alpha), c.point), 1e-3f) << c.alpha;
    EXPECT_LT(Distance(s.TangentAt(0.3f), {1, 0, 0}), 1e-5f);
}

TEST(Spline, CatmullRomPassesThroughKnotsAndIsParametrisedByArcLength) {
    Spline s = Circle();
    EXPECT_NEAR(s.Length(), 2 * kPi * 100, 0.5f);  // a Catmull-Rom circle is close to round
    for (const Vec3& k : s.controlPoints()) EXPECT_LT(s.NearestPoint(k, 10).distance, 1e-3f);
    // Equal steps of the fraction are equal steps along the curve.
    float step = s.Length() / 200;
    // The last step ends at fraction 1, so the seam back to the first knot is measured too.
    for (int i = 0; i < 200; ++i) {
        float a = static_cast<float>(i) / 200;
        EXPECT_NEAR(Distance(s.PointAt(a), s.PointAt(a + 1.0f / 200)), step, step * 0.01f) << i;
    }
}

TEST(Spline, NearestPointGivesPointKnotTangentAndFraction) {
    Spline s = Square();
    auto n = s.NearestPoint({-7, 3, 100}, 10);
    EXPECT_LT(Distance(n.point, {0, 0, 100}), 1e-2f);
    EXPECT_EQ(n.knot, 0);
    EXPECT_LT(Distance(n.tangent, {0, 0, 1}), 1e-4f);
    EXPECT_NEAR(n.alpha, 0.1f, 1e-4f);
    EXPECT_NEAR(n.distance, std::sqrt(58.0f), 1e-2f);

    // The knot reported is the one that starts the side. This point lies beside the side from knot
    // 2 to knot 3, 200 along it, so the fraction is (500 + 200) / 1000 = 0.7.
    n = s.NearestPoint({260, 0, 50}, 10);
    EXPECT_EQ(n.knot, 2);
    EXPECT_NEAR(n.alpha, 0.7f, 1e-4f);
    EXPECT_LT(Distance(n.tangent, {0, 0, -1}), 1e-4f);
    n = s.NearestPoint({100, 0, -5}, 10);  // on the last side, heading back to the start
    EXPECT_EQ(n.knot, 3);
    EXPECT_NEAR(n.alpha, 0.9f, 1e-4f);
    EXPECT_LT(Distance(n.tangent, {-1, 0, 0}), 1e-4f);
    n = s.NearestPoint({-1, 0, -1}, 10);  // at the start itself the fraction is 0, not 1
    EXPECT_LT(Distance(n.point, {0, 0, 0}), 1e-2f);
    EXPECT_LT(std::min(n.alpha, 1 - n.alpha), 1e-4f);

    // The fraction found is that of the point found, on a curved path too.
    Spline c = Circle();
    for (float a : {0.0f, 0.013f, 0.37f, 0.5f, 0.999f}) {
        Vec3 p = c.PointAt(a);
        Vec3 off = p + Vec3{p.x, 0, p.z}.Normalized() * 4.0f;  // 4 units outside the curve
        auto m = c.NearestPoint(off, 10);
        EXPECT_LT(Distance(m.point, p), 0.05f) << a;
        float da = std::fabs(m.alpha - a);
        // The difference is taken the short way round, since 0 and 1 are the same place: an answer
        // of 0.99995 for 0 is off by 0.00005, not by almost 1.
        EXPECT_LT(std::min(da, 1 - da), 1e-4f) << a;
    }
}

TEST(Spline, MoreIterationsRefineTheSampledAnswer) {
    Spline c = Circle(100, 6);  // long segments, coarse samples
    Vec3 q{37, 0, 95};
    // The magnitude is about 101.95, so the distance to a true circle is about 1.95. Six knots
    // only approximate that circle, hence the wide tolerance below.
    float exact = std::fabs(Vec3{37, 0, 95}.Magnitude() - 100.0f);  // roughly: near a round curve
    float coarse = c.NearestPoint(q, 0).distance;
    float fine = c.NearestPoint(q, 10).distance;
    EXPECT_LE(fine, coarse);
    EXPECT_NEAR(fine, exact, 1.5f);
}

TEST(Spline, DegenerateCurvesAnswerWithoutFailing) {
    Spline empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.PointAt(0.5f), Vec3{});
    Spline one({{1, 2, 3}});
    EXPECT_EQ(one.Length(), 0);
    EXPECT_EQ(one.PointAt(0.7f), (Vec3{1, 2, 3}));
    EXPECT_EQ(one.NearestPoint({0, 0, 0}, 10).point, (Vec3{1, 2, 3}));
}

TEST(SplineShape, PointsAreOffsetByTheObjectPositionOnly) {
    Engine e;
    Object* path = e.CreateObject("WesternTrack1Path_Prefab");
    path->transform().SetPosition({1000, 5, 0});
    path->transform().SetEulerAngles({0, 90, 0});
    path->transform().localScale = {3, 3, 3};
    auto* shape = path->AddComponent<SplineShape>();
    EXPECT_EQ(shape->CurveLength(), 0);
    shape->curves.push_back(Square());
    EXPECT_FLOAT_EQ(shape->CurveLength(), 1000);
    // This query answers in the curve's own coordinates, without the object's position. The
    // nearest-point query below takes and returns points with (1000, 5, 0) added, and the turn of
    // 90 degrees and the scale of 3 affect neither.
    EXPECT_LT(Distance(shape->PointAt(0.1f), {0, 0, 100}), 1e-3f);
    auto n = shape->NearestPoint({1000, 5, 100}, 10);
    EXPECT_LT(Distance(n.point, {1000, 5, 100}), 1e-2f);
    EXPECT_NEAR(n.alpha, 0.1f, 1e-4f);
}

}  // namespace
