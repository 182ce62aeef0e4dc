#include "engine/render/gl/GlWarmUp.h"

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlUniforms.h"

namespace wk {

namespace {

std::shared_ptr<Material> MaterialFor(const char* shader, const std::shared_ptr<Texture>& texture, BlendMode blend,
                                      bool zWrite) {
    auto m = std::make_shared<Material>(shader);
    m->name = std::string("WarmUp ") + shader;
    m->SetMainTexture(texture);
    m->blend = blend;
    m->zWrite = zWrite;
    return m;
}

}  // namespace

GlWarmUp::GlWarmUp(GlDevice& device, const QualityLevel& quality,
                   const std::vector<std::shared_ptr<Texture>>& interfaceTextures)
    : device_(device) {
    // Scene textures are mipmapped, filtered and repeated, of power-of-two sizes.
    auto texture = std::make_shared<Texture>(4, 4, Color::White());
    texture->name = "WarmUp";
    const bool shadows = quality.shadows;
    const bool vertexLight = quality.vertexLighting;
    // The materials a race starts with: lit faces textured and plain,
    // opaque and see-through unlit ones, and both kinds of particle.
    const std::shared_ptr<Material> materials[] = {
        MaterialFor("Lit", texture, BlendMode::Opaque, true),
        MaterialFor("Lit", nullptr, BlendMode::Opaque, true),
        MaterialFor("Unlit", nullptr, BlendMode::Opaque, true),
        MaterialFor("Unlit", nullptr, BlendMode::Alpha, false),
        MaterialFor("Particle/Alpha", texture, BlendMode::Alpha, false),
        MaterialFor("Particle/Additive", texture, BlendMode::Additive, false),
    };
    for (const auto& m : materials) cases_.push_back({m, shadows, vertexLight, false});
    // The interface: pictures like the scene's textures (the tracks'),
    // and the kinds it was given.
    cases_.push_back({MaterialFor("Interface", texture, BlendMode::Alpha, false), false, false, true});
    for (const auto& t : interfaceTextures)
        if (t) cases_.push_back({MaterialFor("Interface", t, BlendMode::Alpha, false), false, false, true});
    // One triangle over the whole target, in the scene meshes' layout.
    mesh_.vertices = {{-1, -1, 0.5f}, {-1, 3, 0.5f}, {3, -1, 0.5f}};
    mesh_.SetTriangles({0, 1, 2});
    mesh_.flatFaces = true;
    clearMesh_.vertices = mesh_.vertices;
    clearMesh_.colors.assign(3, Color::Clear());
    clearMesh_.SetTriangles({0, 1, 2});
}

GlWarmUp::~GlWarmUp() { device_.DeleteTarget(target_); }

bool GlWarmUp::Step(unsigned screenFbo) {
    if (done()) return false;
    const Case& c = cases_[next_];
    // A program is compiled and linked in one step and drawn in the next,
    // each about as dear as the other on an empty driver cache.
    if (!compiled_) {
        compiled_ = true;
        device_.ApplyMaterial(*c.material, c.shadows, c.vertexLight);
        return true;
    }
    compiled_ = false;
    ++next_;
    if (c.onScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    } else {
        // The scene's formats: a colour texture and a depth-stencil buffer.
        if (!device_.ResizeTarget(target_, 4, 4, true)) {
            next_ = cases_.size();
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    if (GlProgram* p = device_.ApplyMaterial(*c.material, c.shadows, c.vertexLight)) {
        device_.SetCull(CullMode::Off, false);
        gl::SetMatrix(*p, "uViewProj", Mat4::Identity());
        gl::SetMatrix(*p, "uModel", Mat4::Identity());
        gl::SetNormalMatrix(*p, Mat4::Identity());
        size_t first = 0;
        int count = 0;
        if (device_.BindMesh(c.onScreen ? clearMesh_ : mesh_, 0, &first, &count))
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFlush();
    return !done();
}

}  // namespace wk
