#pragma once
// A text in one of the interface fonts. The text is aligned inside the
// widget's rectangle (horizontally by `alignment`, centred vertically),
// wraps at the widget's width when `wrap` is set and shrinks to fit the
// rectangle when `shrinkToFit` is set. An effect draws the text once more
// in `effectColor` behind it: offset (shadow) or around it (outline).
#include <string>

#include "engine/ui/UiFont.h"
#include "engine/ui/UiWidget.h"

namespace wk {

class UiLabel : public UiWidget {
public:
    enum class Effect { None, Shadow, Outline };

    std::string font = "Display";
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    bool wrap = false;
    bool shrinkToFit = false;
    float lineSpacing = 1.0f;
    Effect effect = Effect::None;
    Color effectColor = Color::Black();
    Vec2 effectDistance{2, 2};

    const std::string& text() const { return text_; }
    void SetText(const std::string& t) { text_ = t; }

    // Size of the laid-out text in canvas units (before shrinking).
    Vec2 PrintedSize();
    // Characters that no face of the font has (shown as boxes).
    int MissingGlyphs();

    void Fill(UiDrawContext& ctx) override;

private:
    const TextLayout& Layout(UiFont& font, float pixelsPerUnit);

    std::string text_;
    TextLayout layout_;
    struct Key {
        std::string text, font;
        float size = 0, maxWidth = 0, lineSpacing = 0;
        int px = 0;
        TextAlign align = TextAlign::Left;
        bool operator==(const Key&) const = default;
    } key_;
};

}  // namespace wk
