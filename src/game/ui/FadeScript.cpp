/*
 * Turns a preset name into a running fade. Fade instantiates the template, places it under the
 * panel, copies the row found by Preset into the object's TweenColor and starts it. Rows with a
 * hold type also get a HoldFade, which takes over part of the tween's work once it starts.
 */
#include "game/ui/FadeScript.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiWidget.h"
#include "game/ui/HoldFade.h"

namespace wk::game {

namespace {

// The clear colours keep the RGB of their solid partners, so a tween between them changes only
// alpha and does not pass through grey.
constexpr Color kBlack{0, 0, 0, 1}, kClearBlack{0, 0, 0, 0}, kWhite{1, 1, 1, 1}, kClearWhite{1, 1, 1, 0};

// An "Out" hold delays the notification: "FromZeroToBlackLoadTrack" darkens for 0.5 seconds, stays
// black for 1.0, and only then sends "LoadTrack" to "Interface".
const FadePreset kPresets[] = {
    {"FromZeroToBlackQuitGame", kClearBlack, kBlack, 0.3f, true, "Interface", "QuitGame", "Out", 1.0f},
    {"FromZeroToBlackRetryGame", kClearBlack, kBlack, 0.3f, true, "Interface", "RetryGame", "Out", 1.0f},
    {"FromZeroToBlackNextLevel", kClearBlack, kBlack, 0.3f, true, "Interface", "NextLevel", "Out", 1.0f},
    {"FromZeroToBlackLoadTrack", kClearBlack, kBlack, 0.5f, true, "Interface", "LoadTrack", "Out", 1.0f},
    {"FromZeroToBlackStartGame", kClearBlack, kBlack, 0.5f, true, "Interface", "StartGame", "Out", 1.0f},
    {"FromZeroToBlackStartMission", kClearBlack, kBlack, 0.5f, true, "Interface", "StartMission", "Out", 1.0f},
    {"FromZeroToBlackStartGenerator", kClearBlack, kBlack, 0.5f, true, "Interface", "StartGenerator", "Out", 1.0f},
    {"FromZeroToWhiteRetry", kClearWhite, kWhite, 0.3f, true, "Interface", "RetryGame", "", 0},
    {"FromZeroToMenu", kClearWhite, kWhite, 0.3f, true, "Interface", "BackToMenu", "", 0},
    {"FromZeroToWhiteNext", kClearWhite, kWhite, 0.6f, true, "Interface", "NextChallenge", "Out", 0.3f},
    {"FromZeroToWhiteLoader", kClearWhite, kWhite, 0.5f, true, "Loader", "LoaderToMenu", "", 0},
    {"UnpausingFade", kClearWhite, kWhite, 0.1f, false, "Interface", "UnpauseFade", "", 0},
    {"FromZeroToWhite", kClearWhite, kWhite, 0.3f, true, "", "DestroyMe", "", 0},
    {"FromWhiteToZero", kWhite, kClearWhite, 0.3f, true, "", "DestroyMe", "", 0},
    {"FromWhiteToZeroUnpause", kWhite, kClearWhite, 0.1f, true, "", "DestroyMe", "", 0},
    {"FromWhiteToZeroInterface", kWhite, kClearWhite, 0.7f, true, "", "DestroyMe", "In", 1.0f},
    {"FromBlackToZero", kBlack, kClearBlack, 0.3f, true, "", "DestroyMe", "", 0},
    {"FromBlackToMenu", kBlack, kClearBlack, 1.5f, true, "", "DestroyMe", "In", 1.0f},
    {"FromBlackToZeroIntoGame", kBlack, kClearBlack, 2.0f, true, "Interface", "DestroyMe", "In", 2.0f},
    {"", kBlack, kClearBlack, 0.0f, false, "", "DestroyMe", "", 0},  // any other text
};

}  // namespace

const FadePreset& FadeScript::Preset(const std::string& aName) {
    for (const FadePreset& p : kPresets)
        if (aName == p.name) return p;
    // The fallback is found by position, so the row with the empty name must stay last in the
    // table.
    return kPresets[std::size(kPresets) - 1];
}

Object* FadeScript::Fade(const std::string& aFadePreset) {
    Log::Message("Fade received: " + aFadePreset);
    Engine& engine = Engine::Active();
    Object* fade = engine.resources().Instantiate(engine, kTemplate);
    if (!fade) {
        Log::Error("Fade: no template " + std::string(kTemplate));
        return nullptr;
    }
    Object* panel = engine.Find(kPanel);
    if (!panel) {
        Log::Message("Fade: Cannot parent fade!");
        // The instance already exists at this point and would be left in the scene without a
        // parent, so it is removed at once.
        engine.DestroyImmediate(fade);
        return nullptr;
    }
    fade->name = "Fade(Clone)";
    fade->SetParent(panel, false);
    fade->transform().localPosition = {0, 0, -250};
    if (auto* w = fade->GetComponent<UiWidget>()) w->depth = 0;
    fade->layer = panel->layer;

    const FadePreset& p = Preset(aFadePreset);
    TweenColor* tween = fade->GetComponent<TweenColor>();
    if (!tween) tween = fade->AddComponent<TweenColor>();
    tween->from = p.from;
    tween->to = p.to;
    tween->duration = p.seconds;
    tween->ease = p.easeIn ? Ease::EaseIn : Ease::EaseOut;
    tween->style = UiTween::Style::Once;
    // An empty receiver string means the fade object itself, which is how the "DestroyMe" rows
    // without a named receiver remove their own fade.
    tween->eventReceiver = *p.receiver ? engine.Find(p.receiver) : fade;
    tween->callWhenFinished = p.method;
    // Rewinds after the new values are in, so that playback begins from this preset's start
    // colour.
    tween->ResetToBeginning();
    tween->PlayForward();
    if (*p.holdType) {
        // Added after the tween is filled in, because HoldFade::Start copies the tween's colours,
        // receiver and method.
        auto* hold = fade->AddComponent<HoldFade>();
        hold->type = p.holdType;
        hold->time = p.holdSeconds;
    }
    return fade;
}

}  // namespace wk::game
