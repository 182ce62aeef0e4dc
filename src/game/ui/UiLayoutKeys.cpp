/*
 * Turns one layout entry's dictionary into components and settings on an object. Control enters at
 * ApplyLayoutKeys, which refuses unknown keys before it touches the object, picks a widget and
 * then hands the values to small readers that check their kind and convert them. The readers build
 * on one another, lists on single numbers and points on pairs, and report trouble through Bad,
 * whose message begins with the key. The sections share the object's transform and the widget made
 * at the start, so their order counts: position is set before the anchor reads it, and colour
 * before alpha.
 */
#include "game/ui/UiLayoutKeys.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiAnchor.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiJoystick.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLocalize.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"
#include "game/data/TextLoader.h"

namespace wk::game {

namespace {

using Type = DicEntry::EntryType;

// Being noreturn, it may end a function that returns a value, as in Number or Choice, with no
// dummy return after it.
[[noreturn]] void Bad(const std::string& aKey, const std::string& aWhat) { throw DataError("key " + aKey + ": " + aWhat); }

bool IsNumber(const DicEntry& e) { return e.type == Type::INT || e.type == Type::FLOAT; }

// Takes whole numbers too, so alpha:1 reads as 1.0.
float Number(const std::string& k, const DicEntry& e) {
    if (e.type == Type::INT) return static_cast<float>(e.i());
    if (e.type == Type::FLOAT) return e.f();
    Bad(k, "needs a number, not a " + std::string(EntryTypeName(e.type)));
}

// Refuses a FLOAT instead of cutting it off: depth:10.5 is an error, not 10.
int Integer(const std::string& k, const DicEntry& e) {
    if (e.type != Type::INT) Bad(k, "needs a whole number");
    return e.i();
}

bool Boolean(const std::string& k, const DicEntry& e) {
    if (e.type != Type::BOOL) Bad(k, "needs true or false");
    return e.b();
}

// Any plain value as text (a label's "3" reads as INT).
std::string Text(const std::string& k, const DicEntry& e) {
    switch (e.type) {
        case Type::STRING: return e.s();
        case Type::INT: return std::to_string(e.i());
        case Type::FLOAT: return FormatDataFloat(e.f());
        case Type::BOOL: return e.b() ? "true" : "false";
        default: Bad(k, "needs a text");
    }
}

// Elements are read before they are counted, so a text inside the list is reported as the wrong
// kind even when the count is wrong too.
std::vector<float> Numbers(const std::string& k, const DicEntry& e, size_t minCount, size_t maxCount) {
    if (e.type != Type::LIST) Bad(k, "needs a list of " + std::to_string(minCount) + " numbers");
    std::vector<float> out;
    for (const auto& v : *e.l()) out.push_back(Number(k, *v));
    if (out.size() < minCount || out.size() > maxCount)
        Bad(k, "needs " + std::to_string(minCount) + (maxCount > minCount ? " to " + std::to_string(maxCount) : "") +
                   " numbers, not " + std::to_string(out.size()));
    return out;
}

// One number stands for both halves: scale:2 gives {2, 2}, the same as scale:[2, 2].
Vec2 Pair(const std::string& k, const DicEntry& e) {
    if (IsNumber(e)) {
        float v = Number(k, e);
        return {v, v};
    }
    auto n = Numbers(k, e, 2, 2);
    return {n[0], n[1]};
}

// The third number is optional and falls back to the caller's z: pos:[0, 60] with z 0 gives {0,
// 60, 0}.
Vec3 Triple(const std::string& k, const DicEntry& e, float z) {
    auto n = Numbers(k, e, 2, 3);
    return {n[0], n[1], n.size() > 2 ? n[2] : z};
}

// Text gives bytes and a list gives floats; both are opaque when alpha is left out. "#FF8000"
// becomes the bytes 255, 128, 0, 255.
Color ColorOf(const std::string& k, const DicEntry& e) {
    if (e.type == Type::STRING) {
        const std::string& s = e.s();
        // Checked in full before any conversion, because strtol returns 0 for bad digits and a
        // typing error would pass as black. The search starts at 1 to step over the leading '#'.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) Bad(k, "needs a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"");
        // Takes the index of a pair's first digit. With '#' at 0 the pairs start at 1, 3, 5 and,
        // for alpha, 7.
        auto byte = [&](size_t at) { return static_cast<int>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)); };
        return Color::Bytes(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
    }
    auto n = Numbers(k, e, 3, 4);
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

// Named points of a rectangle: pivots and anchors.
Vec2 PointOf(const std::string& k, const DicEntry& e) {
    // Points that have no name are given as numbers, such as [0.25, 1], or one number for both
    // axes.
    if (e.type != Type::STRING) return Pair(k, e);
    // y runs upwards: the bottom edge is 0 and the top edge is 1.
    static const std::map<std::string, Vec2> kPoints = {
        {"BottomLeft", {0, 0}}, {"Bottom", {0.5f, 0}},  {"BottomRight", {1, 0}}, {"Left", {0, 0.5f}},
        {"Center", {0.5f, 0.5f}}, {"Right", {1, 0.5f}}, {"TopLeft", {0, 1}},     {"Top", {0.5f, 1}},
        {"TopRight", {1, 1}}};
    auto it = kPoints.find(e.s());
    if (it == kPoints.end()) Bad(k, "needs a point such as Center or TopLeft, not \"" + e.s() + "\"");
    return it->second;
}

// Callers spell out E, since it cannot be deduced from a braced list. A value that is not a text
// falls through to the same error as an unknown name.
template <class E>
E Choice(const std::string& k, const DicEntry& e, const std::map<std::string, E>& aChoices) {
    if (e.type == Type::STRING)
        if (auto it = aChoices.find(e.s()); it != aChoices.end()) return it->second;
    std::string names;
    for (const auto& [n, v] : aChoices) names += (names.empty() ? "" : ", ") + n;
    Bad(k, "needs one of " + names);
}

// Gives only the visible part. Button and Joystick both start as a UiSprite, and ApplyLayoutKeys
// adds their collider and behaviour later.
UiWidget* MakeWidget(Object& o, const std::string& type) {
    if (type == "Widget") return o.AddComponent<UiWidget>();
    if (type == "Panel") return o.AddComponent<UiPanel>();
    if (type == "Sprite" || type == "Button" || type == "Joystick") return o.AddComponent<UiSprite>();
    if (type == "Label") return o.AddComponent<UiLabel>();
    if (type == "Texture") return o.AddComponent<UiTexture>();
    Bad("type", "needs Widget, Panel, Sprite, Label, Texture, Button or Joystick, not \"" + type + "\"");
}

// A new key must be added here as well as read in ApplyLayoutKeys, or entries that use it are
// refused.
const std::set<std::string>& KnownKeys() {
    static const std::set<std::string> keys = {
        "type", "pos", "scale", "rot", "size", "pivot", "depth", "color", "alpha", "active", "enabled", "tag",
        "anchor", "sprite", "spriteType", "fill", "text", "key", "font", "fontSize", "align", "wrap", "shrink",
        "effect", "effectColor", "effectDistance", "lineSpacing", "button", "target", "press", "release", "hover",
        "collider", "focusFirst", "tween", "from", "to", "duration", "delay", "ease", "style", "play", "ignoreTimeScale",
        "radius", "feed", "use", "args"};
    return keys;
}

// Needs a "tween" key in the dictionary, which the caller has checked. Each kind has its own type
// of from and to, so these are set on the concrete class; the settings they share then go through
// the UiTween pointer.
void ApplyTween(Object& o, const Dict& keys) {
    const std::string kind = Text("tween", *keys["tween"]);
    // from and to have no fallback, unlike the timing keys below, which leave the component's own
    // values when absent.
    auto need = [&](const char* k) -> const DicEntry& {
        const DicEntryPtr* e = keys.Find(k);
        if (!e) Bad(k, "a " + kind + " tween needs it");
        return **e;
    };
    UiTween* t = nullptr;
    if (kind == "Alpha") {
        auto* a = o.AddComponent<TweenAlpha>();
        a->from = Number("from", need("from"));
        a->to = Number("to", need("to"));
        t = a;
    } else if (kind == "Color") {
        auto* c = o.AddComponent<TweenColor>();
        c->from = ColorOf("from", need("from"));
        c->to = ColorOf("to", need("to"));
        t = c;
    } else if (kind == "Position") {
        auto* p = o.AddComponent<TweenPosition>();
        p->from = Triple("from", need("from"), 0);
        p->to = Triple("to", need("to"), 0);
        t = p;
    } else if (kind == "Scale") {
        auto* s = o.AddComponent<TweenScale>();
        // Only x and y are given; z stays at 1 at both ends. from:0 with to:1 runs from {0, 0, 1}
        // to {1, 1, 1}.
        Vec2 f = Pair("from", need("from")), to = Pair("to", need("to"));
        s->from = {f.x, f.y, 1};
        s->to = {to.x, to.y, 1};
        t = s;
    } else {
        // Bad throws, so t is set whenever the lines below are reached.
        Bad("tween", "needs Alpha, Color, Position or Scale, not \"" + kind + "\"");
    }
    if (const DicEntryPtr* e = keys.Find("duration")) t->duration = Number("duration", **e);
    if (const DicEntryPtr* e = keys.Find("delay")) t->delay = Number("delay", **e);
    if (const DicEntryPtr* e = keys.Find("ignoreTimeScale")) t->ignoreTimeScale = Boolean("ignoreTimeScale", **e);
    if (const DicEntryPtr* e = keys.Find("ease")) {
        if (!ParseEase(Text("ease", **e), t->ease)) Bad("ease", "needs Linear, EaseIn, EaseOut, EaseInOut, BounceIn or BounceOut");
    }
    if (const DicEntryPtr* e = keys.Find("style"))
        t->style = Choice<UiTween::Style>("style", **e, {{"Once", UiTween::Style::Once}, {"Loop", UiTween::Style::Loop},
                                                         {"PingPong", UiTween::Style::PingPong}});
    // play:false adds the tween switched off; play:true does the same as leaving the key out.
    if (const DicEntryPtr* e = keys.Find("play"); e && !Boolean("play", **e)) t->SetEnabled(false);
}

}  // namespace

// There is no rollback: a bad value found half way throws with the earlier components and settings
// still on the object.
void ApplyLayoutKeys(Object& o, const Dict& keys) {
    for (const auto& [k, v] : keys)
        if (!KnownKeys().count(k)) Bad(k, "is not a layout key");
    auto get = [&](const char* k) -> const DicEntry* {
        const DicEntryPtr* e = keys.Find(k);
        return e ? e->get() : nullptr;
    };

    std::string type = "Widget";
    if (const DicEntry* e = get("type")) type = Text("type", *e);
    const DicEntry* typeEntry = get("type");
    // An entry with none of these keys, say just pos, stays a plain object without a widget. With
    // color but no type it gets a bare UiWidget.
    UiWidget* w = (typeEntry || get("size") || get("color") || get("alpha") || get("depth") || get("sprite") ||
                   get("text") || get("key"))
                      ? MakeWidget(o, type)
                      : nullptr;
    // A cast of null gives null, so an entry without a widget fails the sprite and label checks
    // below as well.
    auto* sprite = dynamic_cast<UiSprite*>(w);
    auto* label = dynamic_cast<UiLabel*>(w);
    // Complains only if the key is present, so a misplaced key is an error and not silently
    // ignored.
    auto requireOn = [&](const char* k, bool ok, const char* what) {
        if (get(k) && !ok) Bad(k, std::string("belongs to ") + what);
    };
    for (const char* k : {"sprite", "spriteType", "fill"}) requireOn(k, sprite != nullptr, "a Sprite or Button");
    for (const char* k : {"text", "key", "font", "fontSize", "align", "wrap", "shrink", "effect", "effectColor",
                          "effectDistance", "lineSpacing"})
        requireOn(k, label != nullptr, "a Label");

    Transform& t = o.transform();
    if (const DicEntry* e = get("pos")) t.localPosition = Triple("pos", *e, 0);
    if (const DicEntry* e = get("scale")) {
        Vec2 s = Pair("scale", *e);
        t.localScale = {s.x, s.y, 1};
    }
    if (const DicEntry* e = get("rot")) t.localRotation = Quat::Euler(0, 0, Number("rot", *e));
    if (const DicEntry* e = get("tag")) o.tag = Text("tag", *e);

    if (w) {
        if (const DicEntry* e = get("size")) w->size = Pair("size", *e);
        if (const DicEntry* e = get("pivot")) w->pivot = PointOf("pivot", *e);
        if (const DicEntry* e = get("depth")) w->depth = Integer("depth", *e);
        if (const DicEntry* e = get("color")) w->color = ColorOf("color", *e);
        // Must follow color, which sets all four channels: color:#FFFFFF80 with alpha:1 ends up
        // opaque.
        if (const DicEntry* e = get("alpha")) w->color.a = Number("alpha", *e);
        if (const DicEntry* e = get("enabled")) w->SetEnabled(Boolean("enabled", *e));
    } else {
        // size and depth need no check here, as either one would have made a widget; pivot and
        // enabled do not.
        for (const char* k : {"pivot", "enabled"}) requireOn(k, false, "a widget (give it a type)");
    }

    if (sprite) {
        if (const DicEntry* e = get("sprite")) {
            std::string name = Text("sprite", *e);
            // Without an atlas there is nothing to check against, and the name is set as given.
            const UiAtlas* atlas = UiSystem::Of(o.engine()).atlas();
            if (atlas && !atlas->Has(name)) Bad("sprite", "the interface atlas has no sprite \"" + name + "\"");
            sprite->SetSprite(name);
        }
        if (const DicEntry* e = get("spriteType"))
            sprite->type = Choice<UiSprite::Type>("spriteType", *e, {{"Auto", UiSprite::Type::Auto}, {"Simple", UiSprite::Type::Simple},
                                                                    {"Sliced", UiSprite::Type::Sliced}, {"Filled", UiSprite::Type::Filled}});
        if (const DicEntry* e = get("fill")) sprite->fillAmount = Number("fill", *e);
    }

    if (label) {
        if (const DicEntry* e = get("text")) label->SetText(Text("text", *e));
        // With both text and key given, this step runs second.
        if (const DicEntry* e = get("key")) {
            auto* loc = o.AddComponent<UiLocalize>();
            loc->key = Text("key", *e);
            loc->Apply();
        }
        if (const DicEntry* e = get("font")) label->font = Text("font", *e);
        if (const DicEntry* e = get("fontSize")) label->fontSize = Number("fontSize", *e);
        if (const DicEntry* e = get("align"))
            label->alignment = Choice<TextAlign>("align", *e, {{"Left", TextAlign::Left}, {"Center", TextAlign::Center},
                                                               {"Right", TextAlign::Right}});
        if (const DicEntry* e = get("wrap")) label->wrap = Boolean("wrap", *e);
        if (const DicEntry* e = get("shrink")) label->shrinkToFit = Boolean("shrink", *e);
        if (const DicEntry* e = get("effect"))
            label->effect = Choice<UiLabel::Effect>("effect", *e, {{"None", UiLabel::Effect::None}, {"Shadow", UiLabel::Effect::Shadow},
                                                                  {"Outline", UiLabel::Effect::Outline}});
        if (const DicEntry* e = get("effectColor")) label->effectColor = ColorOf("effectColor", *e);
        if (const DicEntry* e = get("effectDistance")) label->effectDistance = Pair("effectDistance", *e);
        if (const DicEntry* e = get("lineSpacing")) label->lineSpacing = Number("lineSpacing", *e);
    }

    bool button = type == "Button";
    // The key overrides the type both ways: button:false on a Button leaves its sprite, and target
    // or press on it are then refused.
    if (const DicEntry* e = get("button")) button = Boolean("button", *e);
    for (const char* k : {"target", "press", "release", "hover", "collider", "focusFirst"})
        requireOn(k, button, "a Button (or button:true)");
    if (button) {
        auto* c = o.AddComponent<UiCollider>();
        if (const DicEntry* e = get("collider")) {
            // A given size replaces fitting to the widget. collider:80 means 80 by 80.
            c->fitWidget = false;
            c->size = Pair("collider", *e);
        }
        auto* b = o.AddComponent<UiButton>();
        if (const DicEntry* e = get("target")) b->targetName = Text("target", *e);
        // "none" sends nothing for that event.
        auto message = [&](const char* k) {
            // Dereferences the entry, so callers test that the key is there first.
            std::string m = Text(k, *get(k));
            return m == "none" ? std::string() : m;
        };
        // A missing key keeps the message UiButton starts with; "none" replaces it with an empty
        // one.
        if (get("press")) b->pressMessage = message("press");
        if (get("release")) b->releaseMessage = message("release");
        if (get("hover")) b->hoverMessage = message("hover");
        if (const DicEntry* e = get("focusFirst")) b->focusFirst = Boolean("focusFirst", *e);
    }

    bool joystick = type == "Joystick";
    for (const char* k : {"radius", "feed"}) requireOn(k, joystick, "a Joystick");
    if (joystick) {
        o.AddComponent<UiCollider>();
        auto* j = o.AddComponent<UiJoystick>();
        if (const DicEntry* e = get("radius")) j->radius = Number("radius", *e);
        if (const DicEntry* e = get("feed")) {
            // The count is checked before the two elements are indexed.
            if (e->type != Type::LIST || e->l()->size() != 2) Bad("feed", "needs two axis names [Horizontal, Vertical]");
            j->SetAxisFeed(Text("feed", *(*e->l())[0]), Text("feed", *(*e->l())[1]));
        }
    }

    if (const DicEntry* e = get("anchor")) {
        auto* a = o.AddComponent<UiAnchor>();
        a->point = PointOf("anchor", *e);
        // pos doubles as the distance from the anchor point: anchor:TopLeft with pos:[20, -30]
        // gives point {0, 1} and offset {20, -30}.
        a->offset = {t.localPosition.x, t.localPosition.y};
    }
    if (get("tween")) {
        ApplyTween(o, keys);
    } else {
        for (const char* k : {"from", "to", "duration", "delay", "ease", "style", "play", "ignoreTimeScale"})
            requireOn(k, false, "a tween (give it tween:Alpha, Color, Position or Scale)");
    }
    // use is not expanded here; the two keys are only checked against each other.
    if (get("args") && !get("use")) Bad("args", "belongs to use");
    // Comes last, once all the components are in place. enabled switches just the widget, this the
    // whole object.
    if (const DicEntry* e = get("active"); e && !Boolean("active", *e)) o.SetActive(false);
}

}  // namespace wk::game
