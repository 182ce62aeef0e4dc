#pragma once
// Readies the programs a quality level draws the scene with, and the
// interface program, before their first real draw: each is compiled,
// linked and drawn once through the same material path, with the blend and
// depth state and the kind of texture its materials use, into a small
// target of the scene's own formats (the interface: one pixel of the
// screen, fully transparent, so nothing there changes). A software
// rasterizer compiles machine code for each program, state and kind of
// texture at its first draw; done here, that work leaves the first frame of
// a scene. Half a program a step (linking, then drawing), so that a caller
// can spread the work over frames.
#include <memory>
#include <vector>

#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlDevice.h"

namespace wk {

class GlWarmUp {
public:
    // `interfaceTextures`: textures the interface will draw from whose kind
    // (filters, wrapping, size) no scene material has.
    GlWarmUp(GlDevice& device, const QualityLevel& quality,
             const std::vector<std::shared_ptr<Texture>>& interfaceTextures);
    ~GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    // Links or draws the next program (the interface into `screenFbo`);
    // false once none is left.
    bool Step(unsigned screenFbo);
    bool done() const { return next_ >= cases_.size(); }

private:
    struct Case {
        std::shared_ptr<Material> material;
        bool shadows = false;
        bool vertexLight = false;
        bool onScreen = false;
    };
    GlDevice& device_;
    std::vector<Case> cases_;
    size_t next_ = 0;
    bool compiled_ = false;  // the next case's program is linked, not drawn yet
    GlTarget target_;
    Mesh mesh_;
    Mesh clearMesh_;  // the same triangle, fully transparent
};

}  // namespace wk
