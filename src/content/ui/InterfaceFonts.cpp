/*
 * Fills the interface's two named fonts with faces, and keeps one separate face that the sprite
 * painters draw letters from.
 */
#include "content/ui/InterfaceFonts.h"

#include "engine/ui/FontFace.h"
#include "engine/ui/UiSystem.h"

namespace wk::content {

void AddInterfaceFonts(UiSystem& system) {
    struct {
        const char* name;
        const char* latin;
    } fonts[] = {{"Display", kDisplayFontPath}, {"Text", kTextFontPath}};
    for (const auto& f : fonts) {
        UiFont& font = system.Font(f.name);
        if (font.FaceCount() > 0) continue;
        font.AddFace(f.latin);
        font.AddFace(kCjkFontPath);
    }
}

const FontFace& DisplayFace() {
    static FontFace face;
    static bool tried = false;
    // Set before loading, so a failed load is not tried again on later calls.
    if (!tried) {
        tried = true;
        face.Load(kDisplayFontPath);
    }
    return face;
}

}  // namespace wk::content
