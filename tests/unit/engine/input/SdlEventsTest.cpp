/*
 * Feeds hand-built SDL events to Input::HandleSdlEvent and checks what the getters report after a
 * Roll. Along the way SDL's conventions are turned into the engine's: key codes into named keys, y
 * down into y up, button numbers and device ids into the engine's own indices. The events are
 * built in memory, so no window or real device is needed.
 */
#include "engine/input/SdlEvents.h"

#include <cstring>

#include <gtest/gtest.h>

namespace wk {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    // Leaves the key symbol as the only clue, so these events cannot pass by way of the position
    // fallback.
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

TEST(SdlEvents, KeysMapToNamesAndRepeatsMakeNoEdges) {
    struct Case {
        SDL_Keycode sym;
        const char* name;
    } cases[] = {{SDLK_w, "w"}, {SDLK_7, "7"}, {SDLK_KP_7, "[7]"}, {SDLK_KP_0, "[0]"}, {SDLK_F11, "f11"},
                 {SDLK_LSHIFT, "left shift"}, {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"},
                 {SDLK_UP, "up"}, {SDLK_SLASH, "/"}};
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdl(c.sym, SDL_SCANCODE_UNKNOWN), KeyNames::Code(c.name)) << c.name;
    // A layout without Latin letters falls back on the key's position.
    EXPECT_EQ(KeyCodeFromSdl(0x0444, SDL_SCANCODE_A), KeyNames::Code("a"));

    Input in;
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_p));
    in.Roll(0);
    EXPECT_TRUE(in.GetKeyDown("p"));
    // A repeat keeps the key held but must not count as a new press.
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_p, true));
    in.Roll(0);
    EXPECT_TRUE(in.GetKey("p"));
    EXPECT_FALSE(in.GetKeyDown("p"));
    in.HandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_p));
    in.Roll(0);
    EXPECT_TRUE(in.GetKeyUp("p"));
}

TEST(SdlEvents, TypedTextIncludesEnterAndBackspace) {
    Input in;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "h\xc3\xa9");
    in.HandleSdlEvent(text);
    // SDL sends no text event for Backspace or Enter, so their key-downs add "\b" and "\n" to the
    // text themselves.
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, true));  // held Enter types again
    in.Roll(0);
    EXPECT_EQ(in.InputString(), "h\xc3\xa9\b\n\n");
}

TEST(SdlEvents, PointerPositionsHaveYUp) {
    Input in;
    in.SetWindowSize(800, 600);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL numbers the right button 3; Input calls it 1.
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 50;
    in.HandleSdlEvent(e);
    in.Roll(0);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    // y is measured from the bottom of the window: 600 - 50 = 550.
    EXPECT_EQ(in.MousePosition(), (Vec2{100, 550}));

    // Finger positions come as fractions of the window, so the new size has to arrive first: 0.25
    // * 1000 = 250 and (1 - 0.1) * 500 = 450.
    in.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.1f;
    in.HandleSdlEvent(finger);
    in.Roll(0);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_NEAR(in.Touches()[0].position.x, 250, 1e-3f);
    EXPECT_NEAR(in.Touches()[0].position.y, 450, 1e-3f);

    // No button-up event was sent, so losing focus is what releases the right button.
    in.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    in.Roll(0);
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST(SdlEvents, ControllerEventsReachTheDevicesSlot) {
    Input in;
    in.AttachController(40, "Pad");
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 40;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;  // stick pushed up
    in.HandleSdlEvent(axis);
    // SDL's stick y grows downwards, so the sign is flipped: -32767 / 32767 becomes +1.
    EXPECT_NEAR(in.GetControllerAxisRaw(0, ControllerAxis::LeftY), 1.0f, 1e-5f);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    // Events name the device by its id, 40, while the getters use its slot, 0.
    button.cbutton.which = 40;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    in.HandleSdlEvent(button);
    in.Roll(0);
    EXPECT_TRUE(in.GetControllerButtonDown(0, ControllerButton::DpadLeft));
    button.cbutton.which = 41;  // a device nobody attached changes nothing
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in.HandleSdlEvent(button);
    in.Roll(0);
    EXPECT_FALSE(in.GetControllerButton(0, ControllerButton::A));
}

}  // namespace
}  // namespace wk
