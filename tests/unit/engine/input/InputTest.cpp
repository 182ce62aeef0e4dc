/*
 * Checks how Input turns device changes into per-frame state. Setters such as SetKey, TouchDown
 * and InjectText queue changes, Roll closes the frame and publishes them with their down and up
 * edges, and the getters are compared with values worked out by hand. Smoothed axes also move by
 * the seconds given to Roll, so Roll(0) starts a new frame without moving them. Overrides and raw
 * controller axes are the exception: they can be read without a Roll. No test relies on another's
 * state.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace wk {
namespace {

// ------------------------------------------------------------ key roll

TEST(InputKeys, RollGivesOneFrameEdgesAndHeldBetween) {
    Input in;
    struct Step {
        const char* what;
        int change;  // +1 press, -1 release, 2 tap (press and release), 0 none
        bool held, down, up;
    };
    // The rows run in order on one Input, so each depends on the state the row before it left. In
    // the tap row the key goes down and up before a single Roll, and that frame reports held, down
    // and up together, so a short press is not lost.
    const Step steps[] = {
        {"idle", 0, false, false, false},
        {"press", +1, true, true, false},
        {"keep", 0, true, false, false},
        {"keep again", 0, true, false, false},
        {"release", -1, false, false, true},
        {"after release", 0, false, false, false},
        {"tap between frames", 2, true, true, true},
        {"after tap", 0, false, false, false},
    };
    for (const Step& s : steps) {
        // For a tap the press has to be sent before the release; the other way round the key would
        // end the step pressed.
        if (s.change == 1 || s.change == 2) in.SetKey("left shift", true);
        if (s.change == -1 || s.change == 2) in.SetKey("left shift", false);
        in.Roll(1.0f / 60);
        EXPECT_EQ(in.GetKey("left shift"), s.held) << s.what;
        EXPECT_EQ(in.GetKeyDown("left shift"), s.down) << s.what;
        EXPECT_EQ(in.GetKeyUp("left shift"), s.up) << s.what;
    }
}

TEST(InputKeys, ChangesWaitForTheRollAndNamesIgnoreCase) {
    Input in;
    in.SetKey("Space", true);
    EXPECT_FALSE(in.GetKey("space"));  // not before the frame rolls
    in.Roll(0);
    EXPECT_TRUE(in.GetKey("SPACE"));
    EXPECT_TRUE(in.AnyKey());
    EXPECT_TRUE(in.AnyKeyDown());
    EXPECT_FALSE(in.GetKey("a"));
    in.SetKey("space", true);  // a repeated press is no new edge
    in.Roll(0);
    EXPECT_FALSE(in.GetKeyDown("space"));
}

TEST(InputKeys, UnknownNameReadsFalseAndIsLoggedOnce) {
    Input in;
    // Has to exist before the first use of the name: three calls share one log line, and a capture
    // started after that line would count none.
    LogCapture log;
    EXPECT_FALSE(in.GetKey("lefft shift"));
    EXPECT_FALSE(in.GetKeyDown("lefft shift"));
    in.SetKey("lefft shift", true);
    EXPECT_EQ(log.Count("unknown key name \"lefft shift\""), 1);
}

TEST(InputKeys, ReleaseAllLetsHeldKeysGo) {
    Input in;
    in.SetKey("w", true);
    in.SetMouseButton(0, true);
    in.Roll(0);
    // The releases show up as ordinary up edges at the next Roll, for mouse buttons as well as
    // keys.
    in.ReleaseAll();
    in.Roll(0);
    EXPECT_FALSE(in.GetKey("w"));
    EXPECT_TRUE(in.GetKeyUp("w"));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

// ------------------------------------------------------------ named axes

struct AxisCase {
    const char* what;
    AxisSpec spec;
    // Each step: keys held during it ("+" positive, "-" negative, "+-" both,
    // "" none), seconds, the value expected afterwards.
    struct Step {
        // Also "R" for the alternate positive key and "L" for the alternate negative one.
        const char* keys;
        float dt;
        float value;
    };
    // Run in order on one Input, so each expected value starts from the previous step's result.
    std::vector<Step> steps;
};

// Builds an axis driven by keys alone. The name is always "Axis", so a test that needs two axes at
// once must rename its copies.
AxisSpec Keys(float gravity, float sensitivity, bool snap = false, bool invert = false) {
    AxisSpec s;
    s.name = "Axis";
    s.positiveKey = "d";
    s.negativeKey = "a";
    s.altPositiveKey = "right";
    s.altNegativeKey = "left";
    // Both rates are units per second: sensitivity moves the value towards the pressed direction,
    // gravity brings it back to 0. Sensitivity 2 held for 0.25 s gives 0.5; gravity 4 over 0.1 s
    // takes 1 down to 0.6.
    s.gravity = gravity;
    s.sensitivity = sensitivity;
    s.snap = snap;
    s.invert = invert;
    return s;
}

TEST(InputAxes, KeysRampWithSensitivityAndFallWithGravity) {
    // A sensitivity of 1000 just reaches full deflection in one step, so that the case can look at
    // something else. Reversing at rate 2 for 0.25 s goes 1 - 0.5 = 0.5 without snap, but 0 - 0.5
    // = -0.5 with it.
    const std::vector<AxisCase> cases = {
        {"ramps up by sensitivity, capped at 1", Keys(3, 2),
         {{"+", 0.25f, 0.5f}, {"+", 0.25f, 1.0f}, {"+", 0.25f, 1.0f}}},
        {"falls back by gravity", Keys(4, 1000), {{"+", 0.1f, 1.0f}, {"", 0.1f, 0.6f}, {"", 0.5f, 0.0f}}},
        {"negative key", Keys(3, 4), {{"-", 0.125f, -0.5f}, {"-", 1.0f, -1.0f}}},
        {"without snap, reversing passes through the middle", Keys(3, 2),
         {{"+", 1.0f, 1.0f}, {"-", 0.25f, 0.5f}, {"-", 0.5f, -0.5f}}},
        {"snap restarts from 0 in the new direction", Keys(3, 2, true),
         {{"+", 1.0f, 1.0f}, {"-", 0.25f, -0.5f}}},
        {"both keys at once fall back like no key", Keys(2, 1000), {{"+", 0.1f, 1.0f}, {"+-", 0.25f, 0.5f}}},
        {"zero rates move at once", Keys(0, 0), {{"-", 0.01f, -1.0f}, {"", 0.01f, 0.0f}}},
        {"invert flips the whole axis", Keys(3, 1000, false, true), {{"+", 0.1f, -1.0f}}},
        {"alt keys count like the main ones", Keys(3, 1000), {{"R", 0.1f, 1.0f}, {"L", 0.1f, -1.0f}}},
    };
    for (const AxisCase& c : cases) {
        Input in;
        in.DefineAxis(c.spec);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            std::string keys = c.steps[i].keys;
            // All four keys are written at each step, so a key missing from the string is
            // released, and one that stays in it is merely pressed again.
            in.SetKey("d", keys.find('+') != std::string::npos);
            in.SetKey("a", keys.find('-') != std::string::npos);
            in.SetKey("right", keys.find('R') != std::string::npos);
            in.SetKey("left", keys.find('L') != std::string::npos);
            in.Roll(c.steps[i].dt);
            EXPECT_NEAR(in.GetAxis("Axis"), c.steps[i].value, 1e-4f) << c.what << ", step " << i;
        }
    }
}

TEST(InputAxes, RawIgnoresSmoothingAndButtonsFollowThePositiveKeys) {
    Input in;
    in.DefineAxis(Keys(3, 1));
    in.SetKey("d", true);
    in.Roll(0.1f);
    EXPECT_NEAR(in.GetAxis("Axis"), 0.1f, 1e-5f);
    EXPECT_EQ(in.GetAxisRaw("Axis"), 1.0f);
    EXPECT_TRUE(in.GetButton("Axis"));
    EXPECT_TRUE(in.GetButtonDown("Axis"));
    in.SetKey("right", true);  // a second positive key while held: no new press
    in.Roll(0.1f);
    EXPECT_FALSE(in.GetButtonDown("Axis"));
    in.SetKey("d", false);
    in.SetKey("right", false);
    in.Roll(0.1f);
    EXPECT_TRUE(in.GetButtonUp("Axis"));
    in.SetKey("a", true);  // negative keys move the axis but are not its button
    in.Roll(0.1f);
    EXPECT_FALSE(in.GetButton("Axis"));
    EXPECT_EQ(in.GetAxisRaw("Axis"), -1.0f);
}

TEST(InputAxes, OverridesWinAtOnceAndUnknownAxesReadZero) {
    Input in;
    in.DefineAxis(Keys(3, 3));
    in.SetKey("a", true);
    // One second at sensitivity 3 takes the axis to -1, the value that must reappear once the
    // override is cleared: an override hides the smoothed value and does not replace it.
    in.Roll(1);
    in.SetAxisOverride("Axis", 0.25f);
    EXPECT_EQ(in.GetAxis("Axis"), 0.25f);
    EXPECT_EQ(in.GetAxisRaw("Axis"), 0.25f);
    in.SetAxisOverride("Free", 1);  // an axis nobody defined
    // A frame of no length still gives the override its button edge, while "Axis" stays at -1.
    in.Roll(0);
    EXPECT_EQ(in.GetAxis("Free"), 1.0f);
    EXPECT_TRUE(in.GetButtonDown("Free"));
    in.ClearAxisOverrides();
    EXPECT_EQ(in.GetAxis("Axis"), -1.0f);

    // With its override gone "Free" is an unknown axis again; the two reads below share one log
    // line.
    LogCapture log;
    EXPECT_EQ(in.GetAxis("Free"), 0.0f);
    EXPECT_FALSE(in.GetButton("Free"));
    EXPECT_EQ(log.Count("input axis \"Free\" is not defined"), 1);
}

// ------------------------------------------------------------ controllers

TEST(InputControllers, DeadZoneZeroesSmallValuesAndRescalesTheRest) {
    // What lies beyond the zone is stretched to fill 0..1 and keeps its sign: 0.6 in a zone of 0.2
    // gives (0.6 - 0.2) / (1 - 0.2) = 0.5. A value exactly on the edge still reads 0.
    struct Case {
        float raw, deadZone, expected;
    } cases[] = {
        {0.1f, 0.2f, 0}, {0.2f, 0.2f, 0}, {-0.19f, 0.2f, 0}, {0.6f, 0.2f, 0.5f},
        {-0.6f, 0.2f, -0.5f}, {1.0f, 0.2f, 1.0f}, {0.05f, 0, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Input::ApplyDeadZone(c.raw, c.deadZone), c.expected, 1e-5f) << c.raw << " in " << c.deadZone;

    Input in;
    // 77 is the device's id; the calls below take the slot that attaching returns.
    int slot = in.AttachController(77, "Pad");
    in.SetControllerDeadZone(0.2f);
    in.SetControllerAxis(slot, ControllerAxis::LeftX, 0.6f);
    EXPECT_NEAR(in.GetControllerAxis(slot, ControllerAxis::LeftX), 0.5f, 1e-5f);
    EXPECT_EQ(in.GetControllerAxisRaw(slot, ControllerAxis::LeftX), 0.6f);
    in.SetControllerAxis(slot, ControllerAxis::TriggerRight, -0.5f);  // triggers read 0..1
    EXPECT_EQ(in.GetControllerAxisRaw(slot, ControllerAxis::TriggerRight), 0.0f);
}

TEST(InputControllers, NamedAxisTakesItsControllerOrTheStrongestOfAny) {
    Input in;
    EXPECT_EQ(in.AttachController(10, "First"), 0);
    EXPECT_EQ(in.AttachController(11, "Second"), 1);
    AxisSpec first = Keys(3, 3);
    first.name = "First";
    first.controllerAxis = ControllerAxis::LeftX;
    first.controller = 0;
    first.deadZone = 0.2f;
    first.positiveButton = ControllerButton::A;
    // A copy, so both axes share keys, stick, dead zone and button, and differ only in which
    // controllers they listen to.
    AxisSpec any = first;
    any.name = "Any";
    any.controller = kAnyController;
    in.DefineAxis(first);
    in.DefineAxis(any);

    in.SetControllerAxis(0, ControllerAxis::LeftX, 0.1f);  // inside the dead zone
    in.SetControllerAxis(1, ControllerAxis::LeftX, -0.6f);
    in.SetControllerButton(1, ControllerButton::A, true);
    in.Roll(0.01f);
    EXPECT_EQ(in.GetAxis("First"), 0.0f);
    // Slot 1's -0.6 becomes -0.5 after the dead zone. The held button has ramped only to 3 * 0.01
    // = 0.03, so the stick is stronger here, though the button wins in the raw value.
    EXPECT_NEAR(in.GetAxis("Any"), -0.5f, 1e-5f);
    EXPECT_EQ(in.GetAxisRaw("Any"), 1.0f);  // the held button pushes fully
    EXPECT_FALSE(in.GetButton("First"));
    EXPECT_TRUE(in.GetButton("Any"));

    // Keys and the stick together: the stronger one reads.
    in.SetKey("d", true);
    in.Roll(0.1f);
    // The ramp for "Any" is now about 0.33, still weaker than the stick. "First" has no stick
    // value and starts from 0, so it reads 3 * 0.1 = 0.3.
    EXPECT_NEAR(in.GetAxis("Any"), -0.5f, 1e-5f);
    EXPECT_NEAR(in.GetAxis("First"), 0.3f, 1e-5f);

    // Unplugging releases its buttons and zeroes its axes; the slot is reused.
    in.SetKey("d", false);
    // Takes the device id, not the slot. "d" is let go in the same frame because it is also a
    // positive key of "Any".
    in.DetachController(11);
    in.Roll(0.01f);
    EXPECT_TRUE(in.GetButtonUp("Any"));
    EXPECT_FALSE(in.ControllerConnected(1));
    EXPECT_EQ(in.ControllerCount(), 1);
    EXPECT_EQ(in.AttachController(12, "Third"), 1);
    // The new device must not inherit the -0.6 its slot held before.
    EXPECT_EQ(in.GetControllerAxisRaw(1, ControllerAxis::LeftX), 0.0f);
}

// ------------------------------------------------------------ text, mouse, touches

TEST(InputText, TextIsThisFramesOnly) {
    Input in;
    in.InjectText("ab");
    // Multi-byte UTF-8 and the newline pass through unchanged, joined to the earlier text in
    // order.
    in.InjectText("\xe7\x8c\xab\n");
    EXPECT_EQ(in.InputString(), "");
    in.Roll(0);
    EXPECT_EQ(in.InputString(), "ab\xe7\x8c\xab\n");
    in.Roll(0);
    EXPECT_EQ(in.InputString(), "");
}

TEST(InputTouches, PhasesFollowTheFinger) {
    Input in;
    in.TouchDown(5, {10, 10});
    in.Roll(0);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    in.Roll(0);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
    in.TouchMove(5, {14, 13});
    in.TouchDown(6, {100, 50});
    in.Roll(0);
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.Touches()[0].deltaPosition, (Vec2{4, 3}));
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
    in.TouchUp(5, {14, 13});
    in.Roll(0);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, then drops out, and finger 6 moves up to index 0.
    in.Roll(0);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].fingerId, 6);

    // A tap shorter than a frame still begins and then ends.
    in.TouchDown(7, {1, 1});
    in.TouchUp(7, {1, 1});
    in.Roll(0);
    // Index 1, since finger 6 is still down. The end is held back a frame so that both phases can
    // be seen.
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
    in.Roll(0);
    EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Ended);
}

TEST(InputService, TheEngineRollsItWithTheFrameTime) {
    Engine engine;
    Input& in = engine.AddService<Input>();
    EXPECT_EQ(engine.Get<Input>(), &in);
    in.DefineAxis(Keys(3, 2));
    in.SetKey("d", true);
    // The engine calls Roll with the frame time, so the axis reaches 2 * 0.25 = 0.5. An extra Roll
    // by hand beforehand would use up the down edge.
    engine.RunFrame(0.25f);
    EXPECT_TRUE(in.GetKeyDown("d"));
    EXPECT_NEAR(in.GetAxis("Axis"), 0.5f, 1e-5f);
    engine.RunFrame(0.25f);
    EXPECT_FALSE(in.GetKeyDown("d"));
}

}  // namespace
}  // namespace wk
