#pragma once
// Keyboard and game pad control of an interface root: a focus that the
// arrow keys, the d-pad and the left stick move between the shown,
// pressable buttons, a ring drawn around the
// focused button, Enter / Space / pad A pressing it and Escape / pad B
// pressing the panel's back button (the one whose object name contains
// `backName`). The ring shows from the first key or pad press on and hides
// again when the mouse moves or a finger touches; Enter presses the
// focused button also while the ring is hidden. When a panel comes up the
// focus goes to its main button (`focusFirst`), else, when the focused
// button went with the panel before, to its first button that does not
// lead back; a key that went down before the panel came up does not act
// in it. Buttons with `focusable` off (the driving controls, say) take no
// part; with none to focus the keys are left alone.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {

class UiButton;
class UiSprite;

class UiFocus : public Behaviour {
public:
    // A pressable button with its rectangle in root space.
    struct Candidate {
        UiButton* button = nullptr;
        Vec2 centre, size;
        int panelDepth = 0;
        const Object* panel = nullptr;  // the nearest enabled panel above it (or the root)
    };

    std::string ringSprite = "FocusRing";  // a sliced frame of the atlas
    std::string backName = "Back";
    float ringMargin = 14;  // canvas units around the button
    float stickThreshold = 0.5f;
    float repeatDelay = 0.4f, repeatInterval = 0.16f;  // real seconds, for a held direction

    // On creation: the ring's object under the root.
    void Awake() override;
    // Each frame, after the root's pointer handling.
    void LateUpdate() override;

    UiButton* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }
    // The buttons the focus can reach now, in tree order.
    std::vector<Candidate> Candidates() const;
    // Moves the focus one step towards `direction` (a unit axis); false when nothing lies that way.
    bool Move(Vec2 direction);
    // Presses and releases the focused button; then the back button of its panel.
    bool PressFocused();
    bool PressBack();
    void Focus(UiButton* aButton);

    // The best candidate from `from` towards `direction`: ahead of it,
    // nearest along the direction with sideways distance counting double.
    static int Nearest(const std::vector<Candidate>& aCandidates, Vec2 from, Vec2 direction, const UiButton* skip);

private:
    UiButton* Default(const std::vector<Candidate>& aCandidates) const;
    // Notes the panels that came up since the last frame; true when any did.
    bool PanelsCameUp(const std::vector<Candidate>& aCandidates);
    // Until the player acts, the main button of the panels that came up takes the focus.
    void FollowNewPanels(const std::vector<Candidate>& aCandidates);
    Vec2 ReadDirection() const;
    bool Pointing() const;
    void PlaceRing(const std::vector<Candidate>& aCandidates);

    Ref<UiButton> focused_;
    Ref<Object> ring_;
    Ref<UiSprite> ringSpriteWidget_;
    bool ringShown_ = false;
    Vec2 heldDirection_;
    float heldFor_ = 0, nextRepeat_ = 0;
    Vec2 lastMouse_;
    Vec2 lastCentre_;
    bool hadFocus_ = false;
    std::vector<const Object*> panels_;    // the panels with candidates last frame
    std::vector<const Object*> newPanels_;  // those that came up at the last change
    bool settled_ = true;                   // the player acted since the last change
    bool holdSpent_ = false;                // the held direction belongs to an earlier panel
};

}  // namespace wk
