/*
 * Draws a frame by turning each active camera into a View and drawing a snapshot of the scene
 * through it. Render takes the snapshot with CollectFrame, plans shadow maps, draws the cameras in
 * depth order singly or in pairs, stretches a reduced picture over the screen and adds the
 * interface last. Within a view the order is shadow map, gathering, BeginScene, opaque items, sky,
 * transparent items, EndScene. BeginScene fills `light_`, which DrawItems and DrawSky read, so it
 * has to run before them. The cameras share `frame_`, `sun_` and the shadow map.
 */
#include "engine/render/Renderer.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlScreen.h"
#include "engine/render/gl/GlUniforms.h"
#include "engine/render/gl/GlWarmUp.h"

namespace wk {

using gl::SetFloat;
using gl::SetMatrix;
using gl::SetNormalMatrix;
using gl::SetVec4;
using gl::SetVec3;

// Everything one pass over the scene needs: where it draws and from where.
struct Renderer::View {
    Vec3 position, forward, right, up;
    Mat4 view, projection, viewProj;
    unsigned fbo = 0;
    PixelRect viewport;
    bool mirrored = false;  // cube faces flip x, and with it the winding
    bool effects = false;
    bool shadow = false;
    Mat4 shadowMatrix;
    // The texels of the shadow texture that hold this view's own square
    // (x0, y0, x1, y1): a map shared with another view holds more.
    Vec4 shadowTexels;
    // The part of the depth buffer's range this view draws into.
    float depthNear = 0, depthFar = 1;
};

namespace {

// Processor seconds of this thread (wall seconds where there is no such clock).
double ThreadSeconds() {
    // The start of the clock has no meaning here; callers subtract two readings.
    timespec t{};
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The first active light found acts as the sun, and the passes here take their sunlight from that
// one alone.
Light* SceneSun(Engine& engine) {
    for (Light* l : engine.FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void DepthRange(bool gles, float nearest, float farthest) {
#if defined(__EMSCRIPTEN__)
    (void)gles;
    // OpenGL ES has only the float form of this call; desktop GL takes doubles through
    // glDepthRange.
    glDepthRangef(nearest, farthest);
#else
    if (gles) glDepthRangef(nearest, farthest);
    else glDepthRange(nearest, farthest);
#endif
}

// Cameras whose pictures share a viewport split the depth range: the one in
// front draws nearer than kBehind, the one it covers beyond.
constexpr float kBehind = 0.5f;

// Inverting the camera's placement maps world space to camera space: an unrotated camera at (0, 0,
// 5) sees the world origin at (0, 0, -5).
Mat4 ViewOf(const Vec3& position, const Quat& rotation) {
    return (Mat4::Translate(position) * Mat4::Rotate(rotation)).Inverse();
}

// Cube faces +X, -X, +Y, -Y, +Z, -Z with the up vectors GL's cube map
// layout expects.
const Vec3 kFaceForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Indexed like `kFaceForward`. The two Y faces look along y, so their up vector has to lie on z.
const Vec3 kFaceUp[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
    // Renderables made before the renderer: found once, the rest register.
    for (const auto& o : engine_.Objects())
        for (const auto& c : o->Components())
            if (auto* r = dynamic_cast<Renderable*>(c.get()); r && !r->renderer_) Register(*r);
}

// Clearing the back pointers lets renderables outlive the renderer: their OnDetach then finds null
// and skips Unregister.
Renderer::~Renderer() {
    Shutdown();
    for (Renderable* r : renderables_) r->renderer_ = nullptr;
}

// The stored index lets Unregister find the entry without a search. Registering twice would leave
// a stale first entry, hence the `renderer_` test in the constructor.
void Renderer::Register(Renderable& r) {
    r.renderer_ = this;
    r.renderIndex_ = renderables_.size();
    renderables_.push_back(&r);
}

// Moves the last entry into the gap: removing A from A, B, C leaves C, B, and C's index becomes 0.
// The address check protects another entry when the index does not belong to `r`.
void Renderer::Unregister(Renderable& r) {
    size_t i = r.renderIndex_;
    if (i < renderables_.size() && renderables_[i] == &r) {
        renderables_[i] = renderables_.back();
        renderables_[i]->renderIndex_ = i;
        renderables_.pop_back();
    }
    r.renderer_ = nullptr;
}

// Matrices and bounds are taken once and reused by each view, so movement after this point shows
// only in the next snapshot. Render has to call it before PlanShadows, whose receiver test reads
// `frame_`.
void Renderer::CollectFrame() {
    frame_.clear();
    for (Renderable* r : renderables_)
        if (r->isActiveAndEnabled()) frame_.push_back({r, r->WorldMatrix(), r->WorldBounds()});
    sun_ = SceneSun(engine_);
}

void Renderer::Shutdown() {
    if (!device_) return;
    // The warm-up was built with a reference to the device and the targets are deleted through it,
    // so both go before the device does.
    warmUp_.reset();
    device_->DeleteTarget(*offscreen_);
    device_->DeleteTarget(*scaled_);
    for (auto& b : effectBuffers_) device_->DeleteTarget(*b);
    device_.reset();
}

bool Renderer::Initialize(std::string* error, bool gles) {
    auto device = std::make_unique<GlDevice>();
    if (!device->Initialize(gles, error)) return false;
    // The device is stored only once it works. A non-null `device_` therefore means that the
    // targets made below exist too, and other methods dereference them on that ground.
    device_ = std::move(device);
    offscreen_ = std::make_unique<GlTarget>();
    scaled_ = std::make_unique<GlTarget>();
    for (auto& b : effectBuffers_) b = std::make_unique<GlTarget>();
    return true;
}

void Renderer::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    // A window of size 0 counts as 1 pixel, so later sizes and aspect ratios have no zero in them.
    height_ = std::max(1, height);
}

bool Renderer::SetOffscreen(int width, int height) {
    if (!device_) return false;
    // The screen size changes even if creating the target then fails. Once the target has a
    // framebuffer, BindScreen picks it instead of the window.
    SetScreenSize(width, height);
    return device_->ResizeTarget(*offscreen_, width_, height_, true);
}

bool Renderer::AddShader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                         std::string* error) {
    if (!device_) {
        if (error) *error = "the renderer is not initialized";
        return false;
    }
    // The struct borrows the characters of the caller's strings, so it must not outlive this call.
    gl::ShaderSource s{name, "", vertexSource.c_str(), fragmentSource.c_str()};
    if (!device_->AddProgram(s, error)) return false;
    // A replaced shader draws everything itself: its built-in twins go.
    device_->RemoveTwins(name);
    return true;
}

bool Renderer::HasShader(const std::string& name) const { return device_ && device_->Program(name); }

bool Renderer::WarmUpStep(const QualityLevel& quality, const std::vector<std::shared_ptr<Texture>>& interfaceTextures) {
    if (!device_) return false;
    // Quality and textures are taken from the first call; later calls just continue that warm-up
    // until Shutdown drops it.
    if (!warmUp_) warmUp_ = std::make_unique<GlWarmUp>(*device_, quality, interfaceTextures);
    return warmUp_->Step(offscreen_ && offscreen_->fbo ? offscreen_->fbo : 0);
}

std::string Renderer::DeviceVersion() const { return device_ ? device_->Version() : ""; }

void Renderer::BindScreen() { glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ && offscreen_->fbo ? offscreen_->fbo : 0); }

void Renderer::Render() {
    if (!device_) return;
    stats_ = {};
    const double started = ThreadSeconds();
    CollectFrame();
    // While this is set, RenderCamera and RenderCameraToCubemap reuse the snapshot instead of
    // collecting a new one.
    inRender_ = true;
    std::vector<Camera*> cameras;
    for (Camera* c : engine_.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    // Stable, so that cameras of equal depth keep the order in which the engine listed them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Cameras drawing to the screen may draw into a smaller picture that is
    // then stretched over it (the quality level's render scale).
    float scale = std::clamp(QualitySettings::Current().renderScale, 0.1f, 1.0f);
    // A screen of 1280 by 720 at scale 0.75 gives 960 by 540. The lower bound of 1 keeps tiny
    // windows drawable.
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    // At full scale no target is requested, and if the smaller one cannot be made the frame is
    // drawn at full size.
    bool scaled = (sw != width_ || sh != height_) && device_->ResizeTarget(*scaled_, sw, sh, true);
    if (scaled) {
        // From here until the reset to `kScreen`, MakeView sends cameras without a target texture
        // to this framebuffer and size.
        frameFbo_ = scaled_->fbo;
        frameWidth_ = sw;
        frameHeight_ = sh;
    }
    BindScreen();
    glDisable(GL_SCISSOR_TEST);
    // Interface cameras (drawing the "Interface" layer only) come after the
    // stretch, at full size, so that text stays sharp.
    auto interfaceOnly = [](const Camera* c) {
        // With the interface bit removed nothing may remain, so an empty mask passes as well.
        // Cameras with a target texture stay in the main loop.
        return !c->targetTexture && (c->cullingMask & ~static_cast<uint32_t>(Layers::Mask(Layers::Interface))) == 0;
    };
    std::vector<Camera*> drawn;
    for (Camera* c : cameras)
        if (!scaled || !interfaceOnly(c)) drawn.push_back(c);
    // A flush after each view lets a software rasterizer's threads draw it
    // while the next one is submitted.
    // A camera covered by a later one of the same viewport is drawn with it
    // (the cameras between them draw elsewhere, so the order among them holds).
    PlanShadows(drawn);
    // Marks cameras already drawn as the front of a pair, so that the outer loop does not draw
    // them again.
    std::vector<bool> done(drawn.size(), false);
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (done[i]) continue;
        View back, front;
        bool paired = false;
        if (MakeView(*drawn[i], &back))
            for (size_t j = i + 1; j < drawn.size() && !paired; ++j) {
                if (done[j] || !MakeView(*drawn[j], &front)) continue;
                // Example: a world camera and a later weapon camera that clears only depth, both
                // over the full screen, are drawn together here and count as two cameras.
                if (DrawsBehind(*drawn[i], back, *drawn[j], front)) {
                    DrawPair(*drawn[i], back, *drawn[j], front);
                    stats_.cameras += 2;
                    done[j] = paired = true;
                } else if (front.fbo == back.fbo && front.viewport.Overlaps(back.viewport)) {
                    // This camera draws over the same pixels and cannot be paired with the back
                    // one. Searching past it would move a later camera's picture beneath it, so
                    // the back camera is drawn alone.
                    break;
                }
            }
        if (!paired) RenderCamera(*drawn[i]);
        glFlush();
    }
    // Has to come before the interface cameras below, which would otherwise land in the reduced
    // picture after it was stretched.
    frameFbo_ = kScreen;
    shadowPlan_.Clear();
    if (scaled) {
        StretchScaled();
        for (Camera* c : cameras)
            if (interfaceOnly(c)) RenderCamera(*c);
    }
    DrawInterface();
    BindScreen();
    inRender_ = false;
    stats_.cpuMs = (ThreadSeconds() - started) * 1000;
}

void Renderer::StretchScaled() {
    BindScreen();
    gl::Stretch(*device_, scaled_->color, width_, height_);
}

// Fills the view, or returns false if the target cannot be bound or the viewport is empty. For a
// camera with a target texture it also leaves that texture's framebuffer bound, so callers bind
// their own before drawing.
bool Renderer::MakeView(Camera& camera, View* out) {
    View& v = *out;
    int w = frameFbo_ == kScreen ? width_ : frameWidth_, h = frameFbo_ == kScreen ? height_ : frameHeight_;
    if (camera.targetTexture) {
        if (!device_->BindRenderTexture(*camera.targetTexture, 0, &w, &h)) return false;
        // BindRenderTexture reports only the size, so the framebuffer it bound is read back from
        // GL.
        v.fbo = static_cast<unsigned>([] { GLint f = 0; glGetIntegerv(GL_FRAMEBUFFER_BINDING, &f); return f; }());
    } else {
        v.fbo = frameFbo_ == kScreen ? offscreen_->fbo : frameFbo_;
    }
    v.viewport = camera.PixelRectFor(w, h);
    if (v.viewport.Empty()) return false;
    const Transform& t = camera.transform();
    v.position = t.Position();
    v.forward = t.Forward();
    v.right = t.Right();
    v.up = t.Up();
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(camera.AspectFor(w, h));
    v.viewProj = v.projection * v.view;
    v.effects = QualitySettings::Current().imageEffects;
    return true;
}

void Renderer::RenderCamera(Camera& camera) {
    if (!device_) return;
    // Called on its own, outside Render, the method needs a fresh snapshot; within Render that
    // would repeat the work for each camera.
    if (!inRender_) CollectFrame();
    View v;
    if (!MakeView(camera, &v)) return;
    DrawView(camera, v);
    ++stats_.cameras;
}

bool Renderer::RenderCameraToCubemap(Camera& camera, RenderTexture& cube, int faceMask) {
    if (!device_ || !cube.IsCube()) return false;
    if (!inRender_) CollectFrame();
    for (int face = 0; face < 6; ++face) {
        // Bit n selects face n: a mask of 5 draws faces 0 and 2, which are +X and +Y.
        if (!(faceMask >> face & 1)) continue;
        int w = 0, h = 0;
        if (!device_->BindRenderTexture(cube, face, &w, &h)) return false;
        View v;
        GLint f = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &f);
        v.fbo = static_cast<unsigned>(f);
        v.viewport = {0, 0, w, h};
        Quat q = Quat::LookRotation(kFaceForward[face], kFaceUp[face]);
        v.position = camera.transform().Position();
        v.forward = q * Vec3::Forward();
        v.right = q * Vec3::Right();
        v.up = q * Vec3::Up();
        v.view = ViewOf(v.position, q);
        // A 90 degree view of aspect 1 covers exactly one face, so the six faces meet without
        // gaps. `mirrored` below tells SetCull about the flip and makes ShadowFor refuse a shadow;
        // `effects` stays false.
        v.projection = Mat4::ScaleM({-1, 1, 1}) * Mat4::Perspective(90, 1, camera.nearClipPlane, camera.farClipPlane);
        v.viewProj = v.projection * v.view;
        v.mirrored = true;
        DrawView(camera, v);
    }
    // Binding the faces replaced the current framebuffer, so the screen is put back for whoever
    // draws next.
    BindScreen();
    return true;
}

std::vector<ImageEffect*> Renderer::ActiveEffects(Camera& camera, const View& v) {
    std::vector<ImageEffect*> effects;
    if (v.effects)
        for (ImageEffect* e : camera.ImageEffects())
            if (e->enabled && e->material) effects.push_back(e);
    return effects;
}

// Tells whether this view needs a shadow map. The cheap settings are tested first, then whether
// the view sees any receivers inside the volume. `volume` is written before that last test, so its
// content counts only when the result is true.
bool Renderer::ShadowFor(Camera& camera, const View& v, ShadowVolume* volume) const {
    const QualityLevel& q = QualitySettings::Current();
    if (!q.shadows || !sun_ || sun_->shadows == LightShadows::None || q.shadowMapSize <= 0 || v.mirrored) return false;
    *volume = ShadowVolumeFor(sun_->transform().Forward(), v.position, v.forward, q.shadowDistance, q.shadowMapSize);
    Plane planes[6];
    FrustumPlanes(v.viewProj, planes);
    return SeesShadowReceivers(frame_, camera, planes, *volume);
}

bool Renderer::WantsShadow(Camera& camera, const View& v) const {
    ShadowVolume volume;
    return ShadowFor(camera, v, &volume);
}

// Groups the cameras that need a shadow, so that one map can serve several views. It must run
// after CollectFrame and before the first PrepareShadow of the frame, and it forgets the map held
// from the last frame.
void Renderer::PlanShadows(const std::vector<Camera*>& cameras) {
    shadowPlan_.Clear();
    shadowHeld_ = -1;
    const int maxSide = SharedShadowSide(QualitySettings::Current().shadowMapSize);
    for (Camera* c : cameras) {
        View v;
        ShadowVolume volume;
        if (MakeView(*c, &v) && ShadowFor(*c, v, &volume)) shadowPlan_.Add(*c, volume, maxSide);
    }
}

// Gives the view its shadow map, drawing one only if the map held now does not fit. If no shadow
// is needed or drawing fails, `v.shadow` stays false and the view is lit without one.
void Renderer::PrepareShadow(Camera& camera, View& v) {
    // A planned map drawn for an earlier view of the frame serves again.
    ShadowVolume own;
    const ShadowVolume* volume = nullptr;
    const int group = shadowPlan_.GroupOf(camera);
    if (group >= 0) volume = &shadowPlan_.Volume(group);
    else if (ShadowFor(camera, v, &own)) volume = &own;
    if (!volume) return;
    // Views of groups 0, 0 and 1 in this order draw two maps. A camera outside the plan has group
    // -1 and draws its own each time.
    if (group < 0 || group != shadowHeld_) {
        // Drawing overwrites the held map, so the claim is dropped first; a failure then cannot
        // leave a group marked as ready.
        shadowHeld_ = -1;
        int draws = 0;
        bool made = RenderShadowMap(*device_, frame_, camera, *volume, QualitySettings::Current().shadowMapSize,
                                    v.right, v.up, &draws);
        stats_.drawCalls += draws;
        if (!made) return;
        ++stats_.shadowPasses;
        shadowHeld_ = group;
    }
    v.shadow = true;
    v.shadowMatrix = ShadowTextureMatrix(*volume, device_->shadowSize());
    // In a shared map the view is limited to its own square; a map of its own is used over its
    // full width and height.
    v.shadowTexels = group >= 0 ? shadowPlan_.OwnTexels(camera)
                                : Vec4{0, 0, static_cast<float>(volume->width), static_cast<float>(volume->height)};
}

bool Renderer::DrawsBehind(Camera& back, const View& b, Camera& front, const View& f) {
    // The front camera keeps the back one's colours and only clears depth:
    // the back picture shows only where the front one draws nothing opaque,
    // so it may be drawn after the front's opaque parts, behind them.
    auto clearsAll = [](ClearFlags c) { return c == ClearFlags::Skybox || c == ClearFlags::SolidColor; };
    // Effects rule out a pair because they work on one camera's picture in a separate buffer. A
    // shadow on the back camera does too, since the parts of both views are interleaved and only
    // one map is held.
    return !back.targetTexture && !front.targetTexture && b.fbo == f.fbo && b.viewport == f.viewport &&
           clearsAll(back.clearFlags) &&
           front.clearFlags == ClearFlags::DepthOnly && ActiveEffects(back, b).empty() &&
           ActiveEffects(front, f).empty() && !WantsShadow(back, b);
}

// Draws two views into one framebuffer as a single scene. Both arrive by value because their depth
// ranges are changed here.
void Renderer::DrawPair(Camera& back, View b, Camera& front, View f) {
    // One shadow map at most: the back camera takes none (see DrawsBehind).
    PrepareShadow(front, f);
    DrawList& backList = lists_[0];
    DrawList& frontList = lists_[1];
    // Both lists are gathered before drawing starts, so each view needs a list of its own.
    Gather(back, b, backList);
    Gather(front, f, frontList);
    // The back camera's clear serves both views. The front camera's depth clear is replaced by the
    // split range.
    BeginScene(back, b, b.fbo, b.viewport);
    // The front view gets depths 0 to 0.5 and the back view 0.5 to 1, so front geometry wins
    // however far away it is in its own view.
    f.depthFar = kBehind;
    b.depthNear = kBehind;
    // Front opaque parts come first so that the depth test rejects the back pixels they hide.
    // Transparent parts blend with what lies beneath, so the front ones wait until the back
    // picture is finished.
    DrawItems(front, f, frontList.opaque);
    DrawItems(back, b, backList.opaque);
    DrawSky(back, b);
    DrawItems(back, b, backList.transparent);
    DrawItems(front, f, frontList.transparent);
    EndScene();
}

void Renderer::DrawView(Camera& camera, const View& base) {
    View v = base;
    // The shadow map comes before the scene; DrawScene then binds the framebuffer and viewport
    // that this view needs.
    PrepareShadow(camera, v);
    std::vector<ImageEffect*> effects = ActiveEffects(camera, v);
    if (effects.empty()) {
        DrawScene(camera, v, v.fbo, v.viewport);
        return;
    }
    // Draw into an effect buffer, then pass it through each effect; the last
    // writes into the camera's viewport.
    int w = v.viewport.width, h = v.viewport.height;
    for (auto& b : effectBuffers_) device_->ResizeTarget(*b, w, h, true);
    if (camera.clearFlags == ClearFlags::DepthOnly || camera.clearFlags == ClearFlags::Nothing) {
        // The camera draws over what earlier cameras left there (the sky).
        glDisable(GL_SCISSOR_TEST);
        // Blits are clipped by the scissor test too, hence the disable above. Source and
        // destination have the same size, so the nearest filter copies pixel for pixel.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, v.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectBuffers_[0]->fbo);
        glBlitFramebuffer(v.viewport.x, v.viewport.y, v.viewport.x + w, v.viewport.y + h, 0, 0, w, h,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Inside the buffer the picture starts at (0, 0); the camera's place on the screen matters
    // again when the last effect writes to `v.viewport`.
    DrawScene(camera, v, effectBuffers_[0]->fbo, {0, 0, w, h});
    stats_.effectPasses += gl::RunEffects(*device_, effects, *effectBuffers_[0], *effectBuffers_[1], v.fbo, v.viewport);
}

void Renderer::Gather(Camera& camera, const View& v, DrawList& list) {
    const double started = ThreadSeconds();
    list.Gather(frame_, camera, v.viewProj, v.position, v.forward, v.right, v.up);
    // Added up, because a frame gathers once for each view.
    stats_.gatherMs += (ThreadSeconds() - started) * 1000;
}

// The sky follows the opaque items so that it is shaded only where they left gaps, and precedes
// the transparent ones because they blend over it.
void Renderer::DrawScene(Camera& camera, const View& v, unsigned fbo, const PixelRect& vp) {
    DrawList& list = lists_[0];
    Gather(camera, v, list);
    BeginScene(camera, v, fbo, vp);
    DrawItems(camera, v, list.opaque);
    DrawSky(camera, v);
    DrawItems(camera, v, list.transparent);
    EndScene();
}

void Renderer::BeginScene(Camera& camera, const View&, unsigned fbo, const PixelRect& vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box, so this keeps a camera with a
    // partial viewport from wiping its neighbours.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    RenderSettings* settings = RenderSettings::Find(engine_);
    bool sky = camera.clearFlags == ClearFlags::Skybox && settings && settings->skybox;
    // glClear leaves depth untouched while depth writes are off, so they have to be on here.
    glDepthMask(GL_TRUE);
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // The sky covers every pixel that nothing else covers: no colour to clear.
    bool skyProgram = sky && settings->skybox->blend == BlendMode::Opaque && device_->Program(settings->skybox->shader());
    switch (camera.clearFlags) {
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            // If the sky blends or its shader is missing, uncovered pixels would keep old colours,
            // so colour is cleared as well.
            glClear(skyProgram ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
    Light* sun = sun_;
    // Without a sun the direction points straight down and the colour is black, which leaves the
    // ambient light.
    light_.sunDir = sun ? sun->transform().Forward() : Vec3{0, -1, 0};
    Color sunColor = sun ? sun->color * sun->intensity : Color::Black();
    light_.sunColor = {sunColor.r, sunColor.g, sunColor.b};
    Color ambient = settings ? settings->ambientLight : Color::Bytes(120, 130, 150);
    light_.ambient = {ambient.r, ambient.g, ambient.b};
    Color fogColor = settings ? settings->fogColor : Color::Black();
    light_.fogColor = {fogColor.r, fogColor.g, fogColor.b};
    // Density 0 makes the fog factor exp(0) = 1, which means no fog, so shaders need no separate
    // switch.
    light_.fogDensity = settings && settings->fog ? settings->fogDensity : 0.0f;
    light_.settings = settings;
}

void Renderer::EndScene() {
    // Undoes the narrowed depth range, the depth mask and the blending left by the last material
    // or the sky, so that the next pass starts from known state.
    DepthRange(device_->gles(), 0, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawItems(Camera&, const View& v, const std::vector<DrawItem>& items) {
    if (items.empty()) return;
    DepthRange(device_->gles(), v.depthNear, v.depthFar);
    const QualityLevel& q = QualitySettings::Current();
    // Strength 0 doubles as "no shadow": it also selects the material's program without shadows
    // below.
    const float shadowStrength = v.shadow && sun_ ? sun_->shadowStrength : 0.0f;
    const Material* current = nullptr;
    bool currentVertexLight = false;
    GlProgram* program = nullptr;
    auto apply = [&](const Material& m, bool vertexLight) {
        // Consecutive items with the same material and lighting mode reuse the program. A null
        // result is remembered as well, so a run of items without a program is skipped without
        // trying again.
        if (&m == current && vertexLight == currentVertexLight) return program;
        current = &m;
        currentVertexLight = vertexLight;
        program = device_->ApplyMaterial(m, shadowStrength > 0, vertexLight);
        if (!program) return program;
        // The uniforms below are set at each material change because GL keeps their values per
        // program, and another view may have left its own there.
        device_->SetCull(m.cull, v.mirrored);
        SetMatrix(*program, "uViewProj", v.viewProj);
        SetMatrix(*program, "uShadowMatrix", v.shadowMatrix);
        SetVec4(*program, "uShadowTexels", v.shadowTexels);
        SetVec3(*program, "uCameraPos", v.position);
        SetVec3(*program, "uSunDir", light_.sunDir);
        SetVec3(*program, "uSunColor", light_.sunColor);
        SetVec3(*program, "uAmbient", light_.ambient);
        SetVec3(*program, "uFogColor", light_.fogColor);
        SetFloat(*program, "uFogDensity", light_.fogDensity);
        SetFloat(*program, "uShadowStrength", shadowStrength);
        return program;
    };
    for (const DrawItem& item : items) {
        // Vertex lighting needs both the quality level and a mesh with flat faces; one material
        // used on both kinds of mesh therefore switches programs.
        GlProgram* p = apply(*item.part.material, q.vertexLighting && item.part.mesh->flatFaces);
        if (!p) continue;
        size_t first = 0;
        int count = 0;
        if (!device_->BindMesh(*item.part.mesh, item.part.submesh, &first, &count)) continue;
        SetMatrix(*p, "uModel", item.model);
        SetNormalMatrix(*p, item.model);
        // With an index buffer bound, GL reads the pointer argument as a byte offset into that
        // buffer, hence the cast of `first`.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
        ++stats_.drawCalls;
        // Three indices make a triangle: a count of 36 adds 12.
        stats_.triangles += count / 3;
    }
}

void Renderer::DrawSky(Camera& camera, const View& v) {
    RenderSettings* settings = light_.settings;
    if (camera.clearFlags != ClearFlags::Skybox || !settings || !settings->skybox) return;
    GlProgram* p = device_->ApplyMaterial(*settings->skybox);
    if (!p) return;
    // In a pair this is the back view's far half, so the sky stays behind the front camera's
    // opaque parts.
    DepthRange(device_->gles(), v.depthNear, v.depthFar);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The sky is tested against depth but writes none. EndScene turns depth writes on again.
    glDepthMask(GL_FALSE);
    Mat4 rotationOnly = v.view;
    // Elements 12 to 14 hold the translation. Without it the sky turns with the camera but does
    // not shift as the camera moves, as if infinitely far away.
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
    SetMatrix(*p, "uInvViewProj", (v.projection * rotationOnly).Inverse());
    SetVec3(*p, "uSunDir", light_.sunDir);
    SetVec3(*p, "uSunColor", light_.sunColor);
    device_->DrawFullScreen();
    ++stats_.drawCalls;
}

void Renderer::DrawInterface() {
    // The callback adds to the list at full screen size, whatever the render scale. The list is
    // emptied after drawing, so the interface has to be supplied anew for each frame.
    if (interfaceCallback_) interfaceCallback_(interface_, width_, height_);
    if (interface_.Empty()) return;
    BindScreen();
    stats_.drawCalls += gl::DrawInterfaceList(*device_, interface_, width_, height_);
    interface_.Clear();
}

void Renderer::Finish() {
    // Unlike the glFlush in Render, this blocks until GL has completed all the commands given so
    // far.
    if (device_) glFinish();
}

Image Renderer::ReadPixels() {
    if (!device_) return {};
    // Reading takes the bound framebuffer, and an earlier call may have left another one bound.
    // Without a device the picture is empty.
    BindScreen();
    return gl::ReadPicture(width_, height_);
}

}  // namespace wk
