#include "engine/render/Renderer.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"
#include "engine/render/gl/GlDevice.h"

namespace wk {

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
};

namespace {

struct Plane {
    Vec3 n;
    float d;
};

void FrustumPlanes(const Mat4& m, Plane out[6]) {
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s == 0 ? 1.0f : -1.0f;
            Plane& p = out[i * 2 + s];
            p.n = {m(3, 0) + sign * m(i, 0), m(3, 1) + sign * m(i, 1), m(3, 2) + sign * m(i, 2)};
            p.d = m(3, 3) + sign * m(i, 3);
        }
}

bool Visible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float dist = Dot(p.n, b.center) + p.d;
        float r = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (dist + r < 0) return false;
    }
    return true;
}

struct DrawItem {
    Renderable::Part part;
    Mat4 model;
    float distance;
    int sortingOrder;
};

void SetMatrix(GlProgram& p, const char* name, const Mat4& m) {
    int loc = p.Location(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

void SetFloat(GlProgram& p, const char* name, float v) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform1f(loc, v);
}

void SetNormalMatrix(GlProgram& p, const Mat4& model) {
    int loc = p.Location("uNormalMatrix");
    if (loc < 0) return;
    Mat4 n = model.Inverse().Transposed();
    float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(loc, 1, GL_FALSE, m3);
}

// Processor seconds of this thread (wall seconds where there is no such clock).
double ThreadSeconds() {
    timespec t{};
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Light* SceneSun(Engine& engine) {
    for (Light* l : engine.FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Whether the camera sees any lit mesh that takes shadows (sky cameras do not).
bool DrawsLitReceivers(Engine& engine, const Camera& camera) {
    for (MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->receiveShadows || !camera.DrawsLayer(r->object().layer)) continue;
        for (const auto& m : r->materials)
            if (m && m->shader().rfind("Lit", 0) == 0) return true;
    }
    return false;
}

Mat4 ViewOf(const Vec3& position, const Quat& rotation) {
    return (Mat4::Translate(position) * Mat4::Rotate(rotation)).Inverse();
}

// Cube faces +X, -X, +Y, -Y, +Z, -Z with the up vectors GL's cube map
// layout expects.
const Vec3 kFaceForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const Vec3 kFaceUp[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() { Shutdown(); }

void Renderer::Shutdown() {
    if (!device_) return;
    device_->DeleteTarget(*offscreen_);
    device_->DeleteTarget(*scaled_);
    for (auto& b : effectBuffers_) device_->DeleteTarget(*b);
    device_.reset();
}

bool Renderer::Initialize(std::string* error, bool gles) {
    auto device = std::make_unique<GlDevice>();
    if (!device->Initialize(gles, error)) return false;
    device_ = std::move(device);
    offscreen_ = std::make_unique<GlTarget>();
    scaled_ = std::make_unique<GlTarget>();
    for (auto& b : effectBuffers_) b = std::make_unique<GlTarget>();
    return true;
}

void Renderer::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

bool Renderer::SetOffscreen(int width, int height) {
    if (!device_) return false;
    SetScreenSize(width, height);
    return device_->ResizeTarget(*offscreen_, width_, height_, true);
}

bool Renderer::AddShader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                         std::string* error) {
    if (!device_) {
        if (error) *error = "the renderer is not initialized";
        return false;
    }
    gl::ShaderSource s{name, "", vertexSource.c_str(), fragmentSource.c_str()};
    if (!device_->AddProgram(s, error)) return false;
    // A replaced shader draws everything itself: its built-in twins go.
    device_->RemoveTwins(name);
    return true;
}

bool Renderer::HasShader(const std::string& name) const { return device_ && device_->Program(name); }

std::string Renderer::DeviceVersion() const { return device_ ? device_->Version() : ""; }

void Renderer::BindScreen() { glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ && offscreen_->fbo ? offscreen_->fbo : 0); }

void Renderer::Render() {
    if (!device_) return;
    stats_ = {};
    const double started = ThreadSeconds();
    std::vector<Camera*> cameras;
    for (Camera* c : engine_.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Cameras drawing to the screen may draw into a smaller picture that is
    // then stretched over it (the quality level's render scale).
    float scale = std::clamp(QualitySettings::Current().renderScale, 0.1f, 1.0f);
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    bool scaled = (sw != width_ || sh != height_) && device_->ResizeTarget(*scaled_, sw, sh, true);
    if (scaled) {
        frameFbo_ = scaled_->fbo;
        frameWidth_ = sw;
        frameHeight_ = sh;
    }
    BindScreen();
    glDisable(GL_SCISSOR_TEST);
    // Interface cameras (drawing the "Interface" layer only) come after the
    // stretch, at full size, so that text stays sharp.
    auto interfaceOnly = [](const Camera* c) {
        return !c->targetTexture && (c->cullingMask & ~static_cast<uint32_t>(Layers::Mask(Layers::Interface))) == 0;
    };
    // A flush after each camera lets a software rasterizer's threads draw
    // that view while the next one is submitted.
    for (Camera* c : cameras)
        if (!scaled || !interfaceOnly(c)) {
            RenderCamera(*c);
            glFlush();
        }
    frameFbo_ = kScreen;
    if (scaled) {
        StretchScaled();
        for (Camera* c : cameras)
            if (interfaceOnly(c)) RenderCamera(*c);
    }
    DrawInterface();
    BindScreen();
    stats_.cpuMs = (ThreadSeconds() - started) * 1000;
}

void Renderer::StretchScaled() {
    BindScreen();
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    GlProgram* p = device_->Program("Upscale");
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    // Each screen pixel takes the nearest pixel of the smaller picture.
    glBindTexture(GL_TEXTURE_2D, scaled_->color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    device_->DrawFullScreen();
    glDepthMask(GL_TRUE);
}

void Renderer::RenderCamera(Camera& camera) {
    if (!device_) return;
    View v;
    int w = frameFbo_ == kScreen ? width_ : frameWidth_, h = frameFbo_ == kScreen ? height_ : frameHeight_;
    if (camera.targetTexture) {
        if (!device_->BindRenderTexture(*camera.targetTexture, 0, &w, &h)) return;
        v.fbo = static_cast<unsigned>([] { GLint f = 0; glGetIntegerv(GL_FRAMEBUFFER_BINDING, &f); return f; }());
    } else {
        v.fbo = frameFbo_ == kScreen ? offscreen_->fbo : frameFbo_;
    }
    v.viewport = camera.PixelRectFor(w, h);
    if (v.viewport.Empty()) return;
    const Transform& t = camera.transform();
    v.position = t.Position();
    v.forward = t.Forward();
    v.right = t.Right();
    v.up = t.Up();
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix(camera.AspectFor(w, h));
    v.viewProj = v.projection * v.view;
    v.effects = QualitySettings::Current().imageEffects;
    DrawView(camera, v);
    ++stats_.cameras;
}

bool Renderer::RenderCameraToCubemap(Camera& camera, RenderTexture& cube, int faceMask) {
    if (!device_ || !cube.IsCube()) return false;
    for (int face = 0; face < 6; ++face) {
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
        v.projection = Mat4::ScaleM({-1, 1, 1}) * Mat4::Perspective(90, 1, camera.nearClipPlane, camera.farClipPlane);
        v.viewProj = v.projection * v.view;
        v.mirrored = true;
        DrawView(camera, v);
    }
    BindScreen();
    return true;
}

void Renderer::DrawView(Camera& camera, const View& base) {
    View v = base;
    Light* sun = SceneSun(engine_);
    const QualityLevel& q = QualitySettings::Current();
    if (q.shadows && sun && sun->shadows != LightShadows::None && q.shadowMapSize > 0 && !v.mirrored &&
        DrawsLitReceivers(engine_, camera)) {
        v.shadow = RenderShadowMap(camera, v, &v.shadowMatrix);
    }
    std::vector<ImageEffect*> effects;
    if (v.effects)
        for (ImageEffect* e : camera.ImageEffects())
            if (e->enabled && e->material) effects.push_back(e);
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
        glBindFramebuffer(GL_READ_FRAMEBUFFER, v.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectBuffers_[0]->fbo);
        glBlitFramebuffer(v.viewport.x, v.viewport.y, v.viewport.x + w, v.viewport.y + h, 0, 0, w, h,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    DrawScene(camera, v, effectBuffers_[0]->fbo, {0, 0, w, h});
    int src = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        ImageEffect& e = *effects[i];
        if (e.prepare) e.prepare(*e.material, w, h);
        GlProgram* p = device_->ApplyMaterial(*e.material);
        if (last) {
            glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
            glViewport(v.viewport.x, v.viewport.y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(v.viewport.x, v.viewport.y, w, h);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, effectBuffers_[1 - src]->fbo);
            glViewport(0, 0, w, h);
            glDisable(GL_SCISSOR_TEST);
        }
        if (!p) p = device_->Program("ImageEffect/Copy");
        glUseProgram(p->id);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, effectBuffers_[src]->color);
        device_->DrawFullScreen();
        ++stats_.effectPasses;
        src = 1 - src;
    }
    glDisable(GL_SCISSOR_TEST);
}

bool Renderer::RenderShadowMap(Camera& camera, const View& v, Mat4* shadowMatrix) {
    const QualityLevel& q = QualitySettings::Current();
    Light* sun = SceneSun(engine_);
    if (!device_->EnsureShadowMap(q.shadowMapSize)) return false;
    float half = std::max(5.0f, q.shadowDistance * 0.5f);
    Vec3 dir = sun->transform().Forward();
    Vec3 centre = v.position + v.forward * half;
    float reach = half * 4;
    Quat rot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // Snap the centre to whole shadow texels so that edges do not crawl.
    float texel = 2 * half / static_cast<float>(q.shadowMapSize);
    Vec3 ls = rot.Inverse() * centre;
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = rot * ls;
    Mat4 view = ViewOf(centre - dir * (reach * 0.5f), rot);
    Mat4 proj = Mat4::Ortho(-half, half, -half, half, 0.0f, reach);
    Mat4 lightViewProj = proj * view;
    *shadowMatrix = Mat4::Translate({0.5f, 0.5f, 0.5f}) * Mat4::ScaleM({0.5f, 0.5f, 0.5f}) * lightViewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, device_->shadowFbo());
    glViewport(0, 0, device_->shadowSize(), device_->shadowSize());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    GlProgram* p = device_->Program("Shadow");
    glUseProgram(p->id);
    SetMatrix(*p, "uViewProj", lightViewProj);
    Plane planes[6];
    FrustumPlanes(lightViewProj, planes);
    std::vector<Renderable::Part> parts;
    for (Renderable* r : engine_.FindObjectsOfType<Renderable>()) {
        if (!r->isActiveAndEnabled() || !r->castShadows || !camera.DrawsLayer(r->object().layer)) continue;
        if (!Visible(planes, r->WorldBounds())) continue;
        parts.clear();
        r->CollectParts(v.right, v.up, parts);
        Mat4 model = r->WorldMatrix();
        SetMatrix(*p, "uModel", model);
        for (const auto& part : parts) {
            if (part.material->IsTransparent()) continue;
            size_t first = 0;
            int count = 0;
            if (!device_->BindMesh(*part.mesh, part.submesh, &first, &count)) continue;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
            ++stats_.drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.shadowPasses;
    return true;
}

void Renderer::DrawScene(Camera& camera, const View& v, unsigned fbo, const PixelRect& vp) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    RenderSettings* settings = RenderSettings::Find(engine_);
    bool sky = camera.clearFlags == ClearFlags::Skybox && settings && settings->skybox;
    glDepthMask(GL_TRUE);
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    // The sky covers every pixel that nothing else covers: no colour to clear.
    bool skyProgram = sky && settings->skybox->blend == BlendMode::Opaque && device_->Program(settings->skybox->shader());
    switch (camera.clearFlags) {
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            glClear(skyProgram ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }

    Light* sun = SceneSun(engine_);
    Vec3 sunDir = sun ? sun->transform().Forward() : Vec3{0, -1, 0};
    Color sunColor = sun ? sun->color * sun->intensity : Color::Black();
    Color ambient = settings ? settings->ambientLight : Color::Bytes(120, 130, 150);
    bool fog = settings && settings->fog;
    Color fogColor = settings ? settings->fogColor : Color::Black();
    float shadowStrength = v.shadow && sun ? sun->shadowStrength : 0.0f;

    const QualityLevel& q = QualitySettings::Current();
    const double gatherStarted = ThreadSeconds();
    Plane planes[6];
    FrustumPlanes(v.viewProj, planes);
    std::vector<DrawItem> opaque, transparent;
    std::vector<Renderable::Part> parts;
    for (Renderable* r : engine_.FindObjectsOfType<Renderable>()) {
        if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->object().layer)) continue;
        Bounds b = r->WorldBounds();
        if (!Visible(planes, b)) continue;
        parts.clear();
        r->CollectParts(v.right, v.up, parts);
        if (parts.empty()) continue;
        Mat4 model = r->WorldMatrix();
        float dist = Dot(b.center - v.position, v.forward);
        const Mesh* lod = nullptr;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            lod = mr->MeshAt(Distance(b.center, v.position), q.lodBias, q.cullDistanceScale);
            if (!lod) continue;
        }
        for (auto part : parts) {
            if (lod) part.mesh = lod;
            (part.material->IsTransparent() ? transparent : opaque).push_back({part, model, dist, r->sortingOrder});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.part.material->renderQueue != b.part.material->renderQueue)
            return a.part.material->renderQueue < b.part.material->renderQueue;
        if (a.part.material != b.part.material) return a.part.material < b.part.material;
        return a.distance < b.distance;  // front to back: hidden pixels fail the depth test early
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.part.material->renderQueue != b.part.material->renderQueue)
            return a.part.material->renderQueue < b.part.material->renderQueue;
        return a.distance > b.distance;
    });
    stats_.gatherMs += (ThreadSeconds() - gatherStarted) * 1000;

    const Material* current = nullptr;
    bool currentVertexLight = false;
    GlProgram* program = nullptr;
    auto apply = [&](const Material& m, bool vertexLight) {
        if (&m == current && vertexLight == currentVertexLight) return program;
        current = &m;
        currentVertexLight = vertexLight;
        program = device_->ApplyMaterial(m, shadowStrength > 0, vertexLight);
        if (!program) return program;
        device_->SetCull(m.cull, v.mirrored);
        SetMatrix(*program, "uViewProj", v.viewProj);
        SetMatrix(*program, "uShadowMatrix", v.shadowMatrix);
        SetVec3(*program, "uCameraPos", v.position);
        SetVec3(*program, "uSunDir", sunDir);
        SetVec3(*program, "uSunColor", {sunColor.r, sunColor.g, sunColor.b});
        SetVec3(*program, "uAmbient", {ambient.r, ambient.g, ambient.b});
        SetVec3(*program, "uFogColor", {fogColor.r, fogColor.g, fogColor.b});
        SetFloat(*program, "uFogDensity", fog ? settings->fogDensity : 0.0f);
        SetFloat(*program, "uShadowStrength", shadowStrength);
        return program;
    };
    auto draw = [&](const DrawItem& item) {
        GlProgram* p = apply(*item.part.material, q.vertexLighting && item.part.mesh->faceNormals);
        if (!p) return;
        size_t first = 0;
        int count = 0;
        if (!device_->BindMesh(*item.part.mesh, item.part.submesh, &first, &count)) return;
        SetMatrix(*p, "uModel", item.model);
        SetNormalMatrix(*p, item.model);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
        ++stats_.drawCalls;
        stats_.triangles += count / 3;
    };
    for (const auto& item : opaque) draw(item);
    if (sky) {
        GlProgram* p = device_->ApplyMaterial(*settings->skybox);
        current = nullptr;
        if (p) {
            glDisable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            Mat4 rotationOnly = v.view;
            rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
            SetMatrix(*p, "uInvViewProj", (v.projection * rotationOnly).Inverse());
            SetVec3(*p, "uSunDir", sunDir);
            SetVec3(*p, "uSunColor", {sunColor.r, sunColor.g, sunColor.b});
            device_->DrawFullScreen();
            ++stats_.drawCalls;
        }
    }
    for (const auto& item : transparent) draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawInterface() {
    if (interfaceCallback_) interfaceCallback_(interface_, width_, height_);
    if (interface_.Empty()) return;
    BindScreen();
    glViewport(0, 0, width_, height_);
    GlProgram* p = device_->Program("Interface");
    glUseProgram(p->id);
    device_->SetBlend(BlendMode::Alpha);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Rect c = interface_.customCanvas() ? interface_.canvas()
                                       : Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    SetMatrix(*p, "uViewProj", Mat4::Ortho(c.x, c.xMax(), c.y, c.yMax(), -1, 1));
    struct Packed {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    static_assert(sizeof(Packed) == 20);
    std::vector<Packed> packed;
    for (const auto& batch : interface_.batches()) {
        packed.clear();
        for (const auto& vert : batch.vertices) {
            auto b = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            packed.push_back({vert.position.x, vert.position.y, vert.uv.x, vert.uv.y,
                              {b(vert.color.r), b(vert.color.g), b(vert.color.b), b(vert.color.a)}});
        }
        if (batch.clip.Empty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, device_->TextureId(batch.texture.get()));
        device_->DrawInterfaceVertices(packed.data(), static_cast<int>(packed.size()));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    interface_.Clear();
}

void Renderer::Finish() {
    if (device_) glFinish();
}

Image Renderer::ReadPixels() {
    Image img;
    if (!device_) return img;
    BindScreen();
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&raw[static_cast<size_t>(height_ - 1 - y) * row], row, &img.rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace wk
