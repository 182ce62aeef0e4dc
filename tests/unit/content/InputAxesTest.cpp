// The named axes text: every axis the drivers read exists, and mistakes in
// the text name the file and the axis.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/input/InputAxes.h"
#include "engine/input/Input.h"
#include "game/data/DicEntry.h"

namespace wk::content {
namespace {

TEST(InputAxes, TheShippedTextDefinesEveryDriverAxis) {
    Input input;
    LoadInputAxes(input, ReadAsset("InputAxes.txt"), "InputAxes.txt");
    // Four bases with three suffixes make twelve names, such as LookBackPlayer2.
    for (const char* base : {"Horizontal", "Vertical", "LookBack", "Reset"})
        for (const char* suffix : {"", "Player1", "Player2"})
            EXPECT_TRUE(input.HasAxis(std::string(base) + suffix)) << base << suffix;
    // The two split-screen players use different keys and controllers.
    const AxisSpec* one = input.FindAxis("HorizontalPlayer1");
    const AxisSpec* two = input.FindAxis("HorizontalPlayer2");
    EXPECT_NE(one->positiveKey, two->positiveKey);
    EXPECT_NE(one->controller, two->controller);
}

// Sensitivity is the rate at which a held key drives the axis, gravity the rate at which it falls
// back after release.
TEST(InputAxes, KeysMoveTheAxisWithItsSensitivityAndGravity) {
    Input input;
    LoadInputAxes(input, "InputAxes_Begin\nSteer [#Positive:right, #Negative:left, #Gravity:2, #Sensitivity:4]\nInputAxes_End\n", "t.txt");
    input.SetKey("right", true);
    // From rest, 4 * 0.125 gives 0.5.
    input.Roll(0.125f);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.5f, 1e-4);
    // Another 4 * 0.25 would bring it to 1.5, but the axis stops at 1.
    input.Roll(0.25f);
    EXPECT_NEAR(input.GetAxis("Steer"), 1.0f, 1e-4);
    input.SetKey("right", false);
    // With the key up it falls by 2 * 0.25, from 1 to 0.5.
    input.Roll(0.25f);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.5f, 1e-4);
}

TEST(InputAxes, MistakesNameTheFileAndTheAxis) {
    // Pairs of a faulty text and the start of its error. The unclosed bracket in the last one is
    // reported by line number instead of by axis.
    const std::pair<const char*, const char*> cases[] = {
        {"InputAxes_Begin\nSteer [#Positive:nokey]\nInputAxes_End\n", "t.txt: axis Steer: Positive: unknown key name 'nokey'"},
        {"InputAxes_Begin\nSteer [#PositiveButton:zz]\nInputAxes_End\n", "t.txt: axis Steer: PositiveButton: unknown controller button 'zz'"},
        {"InputAxes_Begin\nSteer [#Axis:wheel]\nInputAxes_End\n", "t.txt: axis Steer: Axis: unknown controller axis 'wheel'"},
        {"InputAxes_Begin\nSteer [#Gravity:fast]\nInputAxes_End\n", "t.txt: axis Steer: Gravity: expected a number, got STRING"},
        {"InputAxes_Begin\nSteer [#Positve:a]\nInputAxes_End\n", "t.txt: axis Steer: Positve: unknown field"},
        {"InputAxes_Begin\nSteer left\nInputAxes_End\n", "t.txt: axis Steer: expected an inline dictionary"},
        {"Other 1\n", "t.txt: key InputAxes: missing or not a set"},
        {"InputAxes_Begin\nSteer [#Positive:a\nInputAxes_End\n", "t.txt line 2: "},
    };
    for (const auto& [text, message] : cases) {
        // A new Input for each case, so nothing read from one text carries over to the next.
        Input input;
        try {
            LoadInputAxes(input, text, "t.txt");
            // Reached only when loading did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const game::DataError& e) {
            // rfind from position 0 matches only at the start, so the message may go on after the
            // expected text, as the last case needs.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace wk::content
