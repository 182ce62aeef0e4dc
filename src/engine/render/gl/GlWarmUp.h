#pragma once
// Readies the programs a quality level draws the scene with before their
// first real draw: each is compiled, linked and drawn once into a small
// target of the scene's own formats, through the same material path, with
// the blend and depth state and the kind of texture its materials use. A
// software rasterizer compiles machine code for each program and state at
// its first draw; done here, that work leaves the first frame of a scene.
// Half a program a step (linking, then drawing), so that a caller can
// spread the work over frames.
#include <memory>
#include <vector>

#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlDevice.h"

namespace wk {

class GlWarmUp {
public:
    GlWarmUp(GlDevice& device, const QualityLevel& quality);
    ~GlWarmUp();
    GlWarmUp(const GlWarmUp&) = delete;
    GlWarmUp& operator=(const GlWarmUp&) = delete;

    // Links or draws the next program; false once none is left.
    bool Step();
    bool done() const { return next_ >= cases_.size(); }

private:
    struct Case {
        std::shared_ptr<Material> material;
        bool shadows = false;
        bool vertexLight = false;
    };
    GlDevice& device_;
    std::vector<Case> cases_;
    size_t next_ = 0;
    bool compiled_ = false;  // the next case's program is linked, not drawn yet
    GlTarget target_;
    Mesh mesh_;
};

}  // namespace wk
