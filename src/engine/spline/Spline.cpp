/*
 * Turns a ring of control points into a curve that can be asked for a point by fraction of its
 * length, or for the place nearest to a position. The constructor runs Build, which fills the
 * arc-length table, the sample positions and two levels of boxes that the queries then only read.
 * A fraction goes through ParameterAt to a parameter u, whose whole part picks the segment and
 * whose remainder is the place in it; AlphaAt leads back. The public queries leave early when the
 * length is zero, because the table lookups need at least two entries.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wk {

// At least one sample per segment is forced, since the sample step is 1 / samples_.
Spline::Spline(std::vector<Vec3> controlPoints, Kind kind, int samplesPerSegment)
    : points_(std::move(controlPoints)), kind_(kind), samples_(std::max(1, samplesPerSegment)) {
    Build();
}

// The references in the result point into points_, so a Span must not outlive a change to it.
// There must be at least one control point, as the index is taken modulo their number.
Spline::Span Spline::SpanAt(double u) const {
    int n = KnotCount();
    double fl = std::floor(u);
    // The second modulo brings negative parameters into range: with 4 points, u = -0.25 has floor
    // -1, which becomes segment 3, and t is 0.75.
    int i = static_cast<int>(((static_cast<long long>(fl) % n) + n) % n);
    auto at = [&](int k) -> const Vec3& { return points_[static_cast<size_t>((k + n) % n)]; };
    return {at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(u - fl)};
}

// The cubic gives p1 at t = 0 and p2 at t = 1, so the curve passes through every control point.
Vec3 Spline::Evaluate(double u) const {
    Span s = SpanAt(u);
    float t = s.t, t2 = t * t, t3 = t2 * t;
    if (kind_ == Kind::Linear) return s.p1 + (s.p2 - s.p1) * t;
    return (s.p1 * 2.0f + (s.p2 - s.p0) * t + (s.p0 * 2.0f - s.p1 * 5.0f + s.p2 * 4.0f - s.p3) * t2 +
            (s.p1 * 3.0f - s.p0 - s.p2 * 3.0f + s.p3) * t3) *
           0.5f;
}

// The rate of change per unit of u, not per unit of length. At a knot both neighbouring
// Catmull-Rom segments give half the difference of the points before and after it, so the
// direction does not jump there.
Vec3 Spline::Derivative(double u) const {
    Span s = SpanAt(u);
    float t = s.t;
    if (kind_ == Kind::Linear) return s.p2 - s.p1;
    return ((s.p2 - s.p0) + (s.p0 * 2.0f - s.p1 * 5.0f + s.p2 * 4.0f - s.p3) * (2 * t) +
            (s.p1 * 3.0f - s.p0 - s.p2 * 3.0f + s.p3) * (3 * t * t)) *
           0.5f;
}

void Spline::Build() {
    cumulative_.clear();
    sampled_.clear();
    segmentBoxes_.clear();
    groupBoxes_.clear();
    length_ = 0;
    int n = KnotCount();
    if (n < 2) return;
    int total = n * samples_;
    cumulative_.reserve(static_cast<size_t>(total) + 1);
    sampled_.reserve(static_cast<size_t>(total) + 1);
    double h = 1.0 / samples_;
    // Three-point Gauss-Legendre quadrature of the speed over each sample span.
    const double nodes[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)};
    const double weights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    double sum = 0;
    for (int i = 0; i <= total; ++i) {
        double u = i * h;
        cumulative_.push_back(static_cast<float>(sum));
        // The extra last sample is evaluated at 0, so that it equals the first one exactly and
        // closes the loop.
        sampled_.push_back(Evaluate(i == total ? 0.0 : u));
        if (i == total) break;
        double span = 0;
        // The nodes lie in [-1, 1] and are mapped to [u, u + h]; the factor h / 2 below undoes
        // that stretch.
        for (int k = 0; k < 3; ++k) span += weights[k] * Derivative(u + h * 0.5 * (1 + nodes[k])).Magnitude();
        sum += span * h * 0.5;
    }
    length_ = static_cast<float>(sum);
    for (int s = 0; s < n; ++s) {
        Box b{sampled_[static_cast<size_t>(s * samples_)], sampled_[static_cast<size_t>(s * samples_)]};
        float spacing = 0;
        // The range includes the next segment's first sample, so the gap across the joint counts
        // towards the spacing. For the last segment this is the closing sample.
        for (int i = s * samples_; i <= (s + 1) * samples_; ++i) {
            const Vec3& p = sampled_[static_cast<size_t>(i)];
            b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
            b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
            if (i > s * samples_) spacing = std::max(spacing, Distance(p, sampled_[static_cast<size_t>(i - 1)]));
        }
        Vec3 pad{spacing, spacing, spacing};
        segmentBoxes_.push_back({b.lo - pad, b.hi + pad});
    }
    for (size_t s = 0; s < segmentBoxes_.size(); ++s) {
        const Box& b = segmentBoxes_[s];
        // Every kGroup-th segment opens a new group: 40 segments give groups of 16, 16 and 8.
        if (s % kGroup == 0) {
            groupBoxes_.push_back(b);
            continue;
        }
        Box& g = groupBoxes_.back();
        g.lo = {std::min(g.lo.x, b.lo.x), std::min(g.lo.y, b.lo.y), std::min(g.lo.z, b.lo.z)};
        g.hi = {std::max(g.hi.x, b.hi.x), std::max(g.hi.y, b.hi.y), std::max(g.hi.z, b.hi.z)};
    }
}

// Wraps the fraction (-0.25 becomes 0.75), finds the table span holding that length and
// interpolates within it. With 16 samples per segment and lengths 5.0 and 5.5 at samples 20 and
// 21, a length of 5.25 gives u = 20.5 / 16 = 1.28125.
double Spline::ParameterAt(float alpha) const {
    double a = alpha - std::floor(static_cast<double>(alpha));
    double d = a * length_;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), static_cast<float>(d));
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - cumulative_.begin()) - 1));
    // Keeps entry i + 1 inside the table when rounding puts the length at the very end.
    i = std::min(i, cumulative_.size() - 2);
    double span = cumulative_[i + 1] - cumulative_[i];
    // Coinciding control points can give a span without length, which must not be divided by.
    double f = span > 0 ? std::clamp((d - cumulative_[i]) / span, 0.0, 1.0) : 0.0;
    return (static_cast<double>(i) + f) / samples_;
}

// The inverse of ParameterAt, for u already wrapped into the curve's range. A result that reaches
// 1 is the start of the loop again and becomes 0.
float Spline::AlphaAt(double u) const {
    double x = u * samples_;
    size_t i = std::min(static_cast<size_t>(std::max(0.0, std::floor(x))), cumulative_.size() - 2);
    double d = cumulative_[i] + (x - static_cast<double>(i)) * (cumulative_[i + 1] - cumulative_[i]);
    float a = length_ > 0 ? static_cast<float>(d / length_) : 0.0f;
    return a >= 1.0f ? 0.0f : a;
}

Vec3 Spline::PointAt(float alpha) const {
    if (points_.empty()) return {};
    if (length_ <= 0) return points_[0];
    return Evaluate(ParameterAt(alpha));
}

Vec3 Spline::TangentAt(float alpha) const {
    if (length_ <= 0) return {};
    return Derivative(ParameterAt(alpha)).Normalized();
}

Spline::Nearest Spline::NearestPoint(const Vec3& position, int iterations) const {
    Nearest out;
    if (points_.empty()) return out;
    if (length_ <= 0) {
        out.point = points_[0];
        out.distance = Distance(position, out.point);
        return out;
    }
    // Sampled pass: the closest sample (the first of equals), skipping runs
    // of segments and segments whose bounds are farther. The samples of the
    // segment with the nearest bounds give a first bound, so that few others
    // are read.
    auto boxDistance = [&](const Box& b) {
        Vec3 c{std::clamp(position.x, b.lo.x, b.hi.x), std::clamp(position.y, b.lo.y, b.hi.y),
               std::clamp(position.z, b.lo.z, b.hi.z)};
        return (c - position).SqrMagnitude();
    };
    const size_t segments = segmentBoxes_.size();
    auto groupEnd = [&](size_t g) { return std::min(segments, (g + 1) * kGroup); };
    float bound = std::numeric_limits<float>::max();
    size_t nearestGroup = 0;
    for (size_t g = 0; g < groupBoxes_.size(); ++g)
        if (float d = boxDistance(groupBoxes_[g]); d < bound) {
            bound = d;
            nearestGroup = g;
        }
    // A box distance is only a lower limit for the samples inside, and is 0 for a position within
    // the box. It must not carry over as the bound, or segments holding the closest sample could
    // be skipped.
    bound = std::numeric_limits<float>::max();
    size_t nearestBox = 0;
    for (size_t s = nearestGroup * kGroup; s < groupEnd(nearestGroup); ++s)
        if (float d = boxDistance(segmentBoxes_[s]); d < bound) {
            bound = d;
            nearestBox = s;
        }
    bound = std::numeric_limits<float>::max();
    for (int i = static_cast<int>(nearestBox) * samples_, end = segments ? i + samples_ : i; i < end; ++i)
        bound = std::min(bound, (sampled_[static_cast<size_t>(i)] - position).SqrMagnitude());
    float best = std::numeric_limits<float>::max();
    int bestSample = 0;
    for (size_t g = 0; g < groupBoxes_.size(); ++g) {
        // The comparison is strict, so a box exactly at the bound is still searched and the sample
        // that set the bound is found.
        if (boxDistance(groupBoxes_[g]) > std::min(best, bound)) continue;
        for (size_t s = g * kGroup; s < groupEnd(g); ++s) {
            if (boxDistance(segmentBoxes_[s]) > std::min(best, bound)) continue;
            int first = static_cast<int>(s) * samples_;
            for (int i = first; i < first + samples_; ++i) {
                float d = (sampled_[static_cast<size_t>(i)] - position).SqrMagnitude();
                if (d < best) {
                    best = d;
                    bestSample = i;
                }
            }
        }
    }
    // Refinement: bisection on the sign of (C(u) - p) · C'(u) over the
    // spans either side of the closest sample.
    double h = 1.0 / samples_;
    // The window may reach below 0 or past the last knot, which SpanAt wraps. It is two sample
    // steps wide: with 16 samples per segment that is 0.125, and 10 iterations leave about
    // 0.00012.
    double lo = bestSample * h - h, hi = bestSample * h + h;
    double u = bestSample * h;
    auto slope = [&](double x) { return Dot(Evaluate(x) - position, Derivative(x)); };
    if (iterations > 0) {
        for (int k = 0; k < iterations; ++k) {
            double mid = 0.5 * (lo + hi);
            // A negative value means that the distance still shrinks as u grows, so the minimum
            // lies in the upper half.
            if (slope(mid) < 0) lo = mid;
            else hi = mid;
        }
        u = 0.5 * (lo + hi);
        // The distance can have more than one dip in the window, so bisection may end farther away
        // than the sample it started from; the sample is then used instead.
        if ((Evaluate(u) - position).SqrMagnitude() > best) u = bestSample * h;
    }
    double total = static_cast<double>(KnotCount());
    // Brings u back into the loop: with 4 knots, -0.03 becomes 3.97.
    u = u - std::floor(u / total) * total;
    out.point = Evaluate(u);
    // A tiny negative u can round to exactly KnotCount() when wrapped; the modulo turns that into
    // knot 0.
    out.knot = static_cast<int>(std::floor(u)) % KnotCount();
    out.tangent = Derivative(u).Normalized();
    out.alpha = AlphaAt(u);
    out.distance = Distance(position, out.point);
    return out;
}

}  // namespace wk
