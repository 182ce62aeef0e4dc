#pragma once
// The interface's fonts, from Debian's font packages: a rounded Latin face
// (Comfortaa) with WenQuanYi Micro Hei behind it for Chinese and the other
// CJK characters. "Display" is the bold face the labels use by default,
// "Text" the regular one for small print.
#include <string>

namespace wk {
class FontFace;
class UiSystem;
}  // namespace wk

namespace wk::content {

inline constexpr const char* kDisplayFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline constexpr const char* kTextFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
inline constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Gives the system the fonts "Display" and "Text" (once; a missing file is logged).
void AddInterfaceFonts(UiSystem& system);

// The bold Latin face, loaded once, for painting numbers and words into sprites.
const FontFace& DisplayFace();

}  // namespace wk::content
