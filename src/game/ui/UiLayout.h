#pragma once
// Interface trees as data (assets/ui/*.txt, in the game's data format).
// A layout is one set; each entry is one object, named by its path below
// the layout's root, with its widget's settings as an inline dictionary.
// Parents come before their children; "." sets up the root itself.
//
//   PausePanel_Begin
//   .                      [#type:Panel, #depth:10]
//   Window                 [#type:Sprite, #sprite:Panel, #size:[520, 420]]
//   Window/ResumeButton    [#type:Button, #sprite:ButtonGreen, #pos:[0, 60], #size:[300, 72]]
//   Window/ResumeButton/Label [#type:Label, #key:ResumeButtonText, #fontSize:32, #color:#FFFFFF]
//   PausePanel_End
//
// Keys: type (Widget, Panel, Sprite, Label, Texture, Button, Joystick), pos, scale,
// rot, size, pivot, depth, color, alpha, active, enabled, tag, anchor;
// sprites: sprite, spriteType, fill; labels: text, key, font, fontSize,
// align, wrap, shrink, effect, effectColor, effectDistance, lineSpacing;
// buttons (also `button:true` on any type): target, press, release, hover,
// collider ("none" as a message name sends nothing), focusFirst (the
// panel's main button, where the keyboard focus starts); joysticks (a sprite
// for the base, a child "Knob" for the knob): radius, feed ([x axis, y axis]
// names of input axes); a tween: tween
// (Alpha, Color, Position, Scale), from, to,
// duration, delay, ease, style, play, ignoreTimeScale.
// `use:Set` repeats the entries of another set of the file below the
// entry, with "{0}", "{1}", ... in their names and texts replaced by the
// entry's `args`. Colours are "#RRGGBB" or "#RRGGBBAA" or [r, g, b, a] in 0..1.
//
// Every problem is a DataError naming the file, the line and the key.
#include <string>

namespace wk {
class Engine;
class Object;
}  // namespace wk

namespace wk::game {

class UiLayout {
public:
    UiLayout() = delete;

    // Builds the layout `aSet` of the text under `aParent` (none: a root
    // object) and returns its root object, named as the set. With no set
    // name: the set named like the file, or the text's only set.
    static Object* Build(Engine& anEngine, const std::string& aText, const std::string& aFileName,
                         Object* aParent = nullptr, const std::string& aSet = "");
    // Reads the file first; a missing file is a DataError too.
    static Object* BuildFile(Engine& anEngine, const std::string& aPath, Object* aParent = nullptr,
                             const std::string& aSet = "");
};

}  // namespace wk::game
