#pragma once
// Work a race would otherwise do in its first frames, done instead while
// the loading screen waits out its second before the menu, one piece a
// frame in the frames' idle time: the renderer's scene and interface
// programs for the stored quality (compiled and drawn once out of sight),
// the interface atlas's upload and the sound effects every race starts with. The wait and the bar are unchanged.
// Only where something draws: a headless run has nothing to gain.
#include "engine/core/Behaviour.h"

namespace wk::content {

class LoadingWarmUp : public Behaviour {
public:
    void LateUpdate() override;
    bool done() const { return done_; }

private:
    size_t nextSound_ = 0;
    bool started_ = false;
    bool programsDone_ = false;
    bool done_ = false;
};

}  // namespace wk::content
