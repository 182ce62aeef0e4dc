#pragma once
// A widget that shows a whole texture (or the part `uvRect` of it,
// in texture coordinates with v up) stretched over its rectangle.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/UiWidget.h"

namespace wk {

class Texture;

class UiTexture : public UiWidget {
public:
    std::shared_ptr<Texture> mainTexture;
    Rect uvRect{0, 0, 1, 1};

    void Fill(UiDrawContext& ctx) override;
};

}  // namespace wk
