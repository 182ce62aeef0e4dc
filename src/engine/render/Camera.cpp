/*
 * Converts points and rays between world, viewport and target pixels, keeps an ordered list of
 * image effects, and hands drawing to the renderer. The screen conversions work out the pixel
 * rectangle and its aspect, then go through the viewport ones. No matrix is cached, so a changed
 * field or transform counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace wk {

int Camera::AddImageEffect(ImageEffect effect) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot reach a newer
    // effect.
    effects_.push_back({nextEffectId_, std::move(effect)});
    return nextEffectId_++;
}

void Camera::RemoveImageEffect(int id) {
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), [id](const Effect& e) { return e.id == id; }),
                   effects_.end());
}

// The pointer leads into effects_, so adding or removing an effect can invalidate it; an unknown
// id gives null.
ImageEffect* Camera::FindImageEffect(int id) {
    for (auto& e : effects_)
        if (e.id == id) return &e.effect;
    return nullptr;
}

std::vector<ImageEffect*> Camera::ImageEffects() {
    std::vector<ImageEffect*> out;
    for (auto& e : effects_) out.push_back(&e.effect);
    return out;
}

PixelRect Camera::PixelRectFor(int w, int h) const {
    // Edges are rounded, not sizes, so that viewports sharing an edge meet without a gap: a split
    // at 0.5 of 101 pixels rounds to 51 for both, leaving 51 and 50.
    auto edge = [](float f, int size) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * static_cast<float>(size))); };
    int x0 = edge(rect.x, w), x1 = edge(rect.xMax(), w);
    int y0 = edge(rect.y, h), y1 = edge(rect.yMax(), h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::AspectFor(int w, int h) const {
    PixelRect r = PixelRectFor(w, h);
    return r.height > 0 && r.width > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic)
        return Mat4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
    return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
    // The transform's scale is left out, so a scaled object does not distort the view.
    return (Mat4::Translate(transform().Position()) * Mat4::Rotate(transform().Rotation())).Inverse();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    Vec3 view = ViewMatrix().MultiplyPoint3x4(world);
    Vec4 clip = ProjectionMatrix(aspect) * Vec4{view.x, view.y, view.z, 1};
    // A w near zero, as for a point in the camera's own plane, is replaced by 1 to avoid dividing
    // by it.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1.0f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp, float aspect) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect, ny * orthographicSize, vp.z};
    } else {
        // Half the view height at distance 1: a 60 degree field gives about 0.577, so the top edge
        // at depth 10 lies 5.77 above the axis.
        float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        view = Vec3{nx * t * aspect, ny * t, 1} * vp.z;
    }
    return transform().Position() + transform().Rotation() * view;
}

Ray Camera::ViewportPointToRay(Vec2 vp, float aspect) const {
    Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane}, aspect);
    if (orthographic) return {nearPoint, transform().Forward()};
    // The ray starts on the near plane but takes its direction from the camera's position, through
    // the same viewport point at depth 1.
    return {nearPoint, (ViewportToWorldPoint({vp.x, vp.y, 1}, aspect) - transform().Position()).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int w, int h) const {
    PixelRect r = PixelRectFor(w, h);
    Vec3 vp = WorldToViewportPoint(world, AspectFor(w, h));
    return {static_cast<float>(r.x) + vp.x * static_cast<float>(r.width), static_cast<float>(r.y) + vp.y * static_cast<float>(r.height), vp.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen, int w, int h) const {
    PixelRect r = PixelRectFor(w, h);
    // An empty viewport divides by 1 instead of zero.
    float rw = r.width > 0 ? static_cast<float>(r.width) : 1.0f, rh = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
    return ViewportPointToRay({(screen.x - static_cast<float>(r.x)) / rw, (screen.y - static_cast<float>(r.y)) / rh}, AspectFor(w, h));
}

bool Camera::Render() {
    Renderer* r = engine().Get<Renderer>();
    if (!r || !r->initialized()) return false;
    r->RenderCamera(*this);
    return true;
}

bool Camera::RenderToCubemap(RenderTexture& cube, int faceMask) {
    Renderer* r = engine().Get<Renderer>();
    if (!r || !r->initialized() || !cube.IsCube()) return false;
    return r->RenderCameraToCubemap(*this, cube, faceMask);
}

}  // namespace wk
