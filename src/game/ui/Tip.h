#pragma once
// A short-lived text notice: Show puts a copy of "Prefab/UIPrefab/Tip"
// over the scene object "Canvas" with the text in its "Content/Text", the
// box "Content" fitted around it, and removes it two seconds later. The
// tip starts at scale 0; any growth comes from the template itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace wk::game {

class Tip : public Behaviour {
public:
    static constexpr const char* kTemplate = "Prefab/UIPrefab/Tip";

    // The new tip, or nullptr without a template or a "Canvas" (logged).
    static Tip* Show(const std::string& aContent);
    void Init(const std::string& aContent);
    Routine Close();
};

}  // namespace wk::game
