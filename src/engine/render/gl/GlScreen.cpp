/*
 * Draws full-viewport passes with GL and copies a framebuffer back to memory. DrawInterfaceList,
 * Stretch and ReadPicture work on the framebuffer the caller has bound, while RunEffects binds its
 * own and leaves `fbo` bound after its last pass. The functions share nothing but GL state: each
 * drawing pass sets the viewport, blend, depth and cull state it needs and ends with the scissor
 * test off.
 */
#include "engine/render/gl/GlScreen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUniforms.h"

namespace wk::gl {

int DrawInterfaceList(GlDevice& device, const InterfaceDrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    GlProgram* p = device.Program("Interface");
    glUseProgram(p->id);
    device.SetBlend(BlendMode::Alpha);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Rect c = list.customCanvas() ? list.canvas() : Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    SetMatrix(*p, "uViewProj", Mat4::Ortho(c.x, c.xMax(), c.y, c.yMax(), -1, 1));
    struct Packed {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    static_assert(sizeof(Packed) == 20);
    std::vector<Packed> packed;
    int draws = 0;
    for (const auto& batch : list.batches()) {
        packed.clear();
        for (const auto& vert : batch.vertices) {
            // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps colours
            // above 1 from wrapping.
            auto b = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
            packed.push_back({vert.position.x, vert.position.y, vert.uv.x, vert.uv.y,
                              {b(vert.color.r), b(vert.color.g), b(vert.color.b), b(vert.color.a)}});
        }
        // An empty clip means no clipping, not nothing to draw. glScissor counts framebuffer
        // pixels from the lower left, whatever canvas the vertices use.
        if (batch.clip.Empty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, device.TextureId(batch.texture.get()));
        device.DrawInterfaceVertices(packed.data(), static_cast<int>(packed.size()));
        ++draws;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    return draws;
}

void Stretch(GlDevice& device, unsigned texture, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    GlProgram* p = device.Program("Upscale");
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Filters belong to the texture object, so this one stays nearest for later uses too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    device.DrawFullScreen();
    glDepthMask(GL_TRUE);
}

// Effects sample 0 to 1 across their source, so `a` and `b` must have the viewport's size. With
// two effects the first reads `a` and writes `b`, the second reads `b` and writes `fbo`; with
// none, nothing is drawn.
int RunEffects(GlDevice& device, const std::vector<ImageEffect*>& effects, GlTarget& a, GlTarget& b, unsigned fbo,
               const PixelRect& viewport) {
    GlTarget* buffers[2] = {&a, &b};
    const int w = viewport.width, h = viewport.height;
    int src = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        ImageEffect& e = *effects[i];
        // Runs before ApplyMaterial, so that properties it changes reach this pass.
        if (e.prepare) e.prepare(*e.material, w, h);
        GlProgram* p = device.ApplyMaterial(*e.material);
        if (last) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glViewport(viewport.x, viewport.y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(viewport.x, viewport.y, w, h);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, buffers[1 - src]->fbo);
            glViewport(0, 0, w, h);
            glDisable(GL_SCISSOR_TEST);
        }
        // Without its shader an effect still has to hand the picture on, or the next pass would
        // read a stale buffer.
        if (!p) p = device.Program("ImageEffect/Copy");
        glUseProgram(p->id);
        // ApplyMaterial has set the material's own state, so blending and depth test go off again,
        // and the source picture replaces whatever the material bound to unit 0.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, buffers[src]->color);
        device.DrawFullScreen();
        src = 1 - src;
    }
    glDisable(GL_SCISSOR_TEST);
    return static_cast<int>(effects.size());
}

Image ReadPicture(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first: with height 3, row 0 of the image comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &img.rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace wk::gl
