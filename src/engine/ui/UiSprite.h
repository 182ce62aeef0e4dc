#pragma once
// A sprite of the interface atlas by name. Sliced sprites (those with
// borders in the atlas) keep their corners and stretch edges and centre;
// filled sprites show the part `fillAmount` of their width (bars).
#include <string>

#include "engine/ui/UiWidget.h"

namespace wk {

class UiSprite : public UiWidget {
public:
    enum class Type { Auto, Simple, Sliced, Filled };

    Type type = Type::Auto;  // Auto: sliced when the sprite has borders
    float fillAmount = 1;    // Filled: 0..1 from the left

    const std::string& spriteName() const { return spriteName_; }
    // Unknown names are logged once and draw nothing.
    void SetSprite(const std::string& name);
    // Sets size to the sprite's size in the atlas.
    void MakePixelPerfect();

    void Fill(UiDrawContext& ctx) override;

private:
    std::string spriteName_;
};

}  // namespace wk
