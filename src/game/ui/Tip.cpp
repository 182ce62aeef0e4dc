/*
 * Shows a brief message by copying a template under the scene's canvas, fitting its box to the
 * text and starting a timer that destroys the copy. Show does the placing and then calls Init,
 * which measures the text and starts Close.
 */
#include "game/ui/Tip.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

namespace wk::game {

Tip* Tip::Show(const std::string& aContent) {
    Engine& engine = Engine::Active();
    Object* canvas = engine.Find("Canvas");
    if (!canvas) {
        Log::Warning("Tip: no \"Canvas\" to show \"" + aContent + "\" on");
        return nullptr;
    }
    Object* o = engine.resources().Instantiate(engine, kTemplate);
    if (!o) {
        Log::Warning(std::string("Tip: no template ") + kTemplate);
        return nullptr;
    }
    o->SetParent(canvas, false);
    o->layer = canvas->layer;
    o->transform().localPosition = {0, 0, 0};
    o->transform().localScale = {1, 1, 1};
    // Stretched over the whole parent.
    if (auto* w = o->GetComponent<UiWidget>()) {
        // The canvas's own widget gives the size if it has one, otherwise the visible area of the
        // UiRoot above it; with neither, the template's size stays.
        if (auto* pw = canvas->GetComponent<UiWidget>()) w->size = pw->size;
        else if (auto* root = canvas->GetComponentInParent<UiRoot>()) w->size = root->mapping().visibleSize;
    }
    Tip* tip = o->GetComponent<Tip>();
    if (!tip) tip = o->AddComponent<Tip>();
    tip->Init(aContent);
    return tip;
}

void Tip::Init(const std::string& aContent) {
    Object* box = object().FindChild("Content");
    Object* text = object().FindChild("Content/Text");
    if (auto* label = text ? text->GetComponent<UiLabel>() : nullptr) {
        label->SetText(aContent);
        // Measured after SetText, so that the size belongs to the new text.
        Vec2 preferred = label->PrintedSize();
        label->size = preferred;
        // A text of 200 by 30 gets a box of 250 by 40.
        if (auto* w = box ? box->GetComponent<UiWidget>() : nullptr) w->size = preferred + Vec2{50, 10};
    }
    transform().localScale = {0, 0, 0};
    StartCoroutine(Close());
}

Routine Tip::Close() {
    co_await Wait::Seconds(2);
    // Destroys the whole object, not just this behaviour.
    engine().Destroy(&object());
}

}  // namespace wk::game
