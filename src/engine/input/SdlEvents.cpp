/*
 * Turns SDL events into calls on Input, which holds the resulting state. HandleSdlEvent is the
 * entry point: it translates key symbols, mouse buttons and coordinates with the helpers here and
 * passes the results to the setters. Positions and stick axes are flipped so that y points up.
 * Controllers are opened here, but their handles are kept by Input as untyped pointers, and
 * whoever detaches one gets the handle back and must close it. Controller events find their slot
 * through SDL's instance id.
 */
#include "engine/input/SdlEvents.h"

#include <string>

namespace wk {
namespace {

// Covers the keys whose names KeyCodeFromSdl cannot build from a range. A null result lets that
// function go on to the key's position.
const char* SdlKeyName(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_INSERT: return "insert";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "page up";
        case SDLK_PAGEDOWN: return "page down";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        case SDLK_LGUI: return "left cmd";
        case SDLK_RGUI: return "right cmd";
        case SDLK_CAPSLOCK: return "caps lock";
        case SDLK_NUMLOCKCLEAR: return "numlock";
        case SDLK_SCROLLLOCK: return "scroll lock";
        case SDLK_PRINTSCREEN: return "print screen";
        case SDLK_PAUSE: return "pause";
        case SDLK_APPLICATION: return "menu";
        case SDLK_KP_PERIOD: return "[.]";
        case SDLK_KP_DIVIDE: return "[/]";
        case SDLK_KP_MULTIPLY: return "[*]";
        case SDLK_KP_MINUS: return "[-]";
        case SDLK_KP_PLUS: return "[+]";
        case SDLK_KP_EQUALS: return "[=]";
        // The number pad's key is "enter" and the main one "return", so the two can be bound
        // apart.
        case SDLK_KP_ENTER: return "enter";
        case SDLK_MINUS: return "-";
        case SDLK_EQUALS: return "=";
        case SDLK_LEFTBRACKET: return "[";
        case SDLK_RIGHTBRACKET: return "]";
        case SDLK_BACKSLASH: return "\\";
        case SDLK_SEMICOLON: return ";";
        case SDLK_QUOTE: return "'";
        case SDLK_COMMA: return ",";
        case SDLK_PERIOD: return ".";
        case SDLK_SLASH: return "/";
        case SDLK_BACKQUOTE: return "`";
        default: return nullptr;
    }
}

// Window units, y up; SDL reports y down from the top.
Vec2 FromSdl(const Input& input, Sint32 x, Sint32 y) {
    // In a window 600 high, SDL's y of 100 becomes 500.
    return {static_cast<float>(x), static_cast<float>(input.ScreenHeight() - y)};
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2, so the
// number cannot be passed through.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// A device index is only a position in SDL's current list and can shift, so the pad is known by
// its instance id from here on.
void OpenController(Input& input, int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (input.ControllerSlot(id) >= 0) {  // already open: drop the extra reference
        SDL_GameControllerClose(pad);
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    // A negative slot means Input did not take the pad, so the handle is still ours to close. SDL
    // may have no name for a pad, hence the fallback.
    if (input.AttachController(id, name ? name : "Controller", pad) < 0) SDL_GameControllerClose(pad);
}

}  // namespace

// The symbol is tried first, so a binding follows the letter printed on the key rather than its
// place on the keyboard.
int KeyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode) {
    // SDL's symbols for letters and digits equal their ASCII codes, so the cast gives the
    // one-letter name.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))
        return KeyNames::Code(std::string(1, static_cast<char>(sym)));
    // The pad's 1 to 9 are consecutive, so the third one yields "[3]". SDL places 0 after 9, which
    // is why it is handled by itself.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return KeyNames::Code(std::string("[").append(std::to_string(sym - SDLK_KP_1 + 1)).append("]"));
    if (sym == SDLK_KP_0) return KeyNames::Code("[0]");
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyNames::Code(std::string("f").append(std::to_string(sym - SDLK_F1 + 1)));
    // F13 does not follow F12 in SDL's numbering, so one range over all function keys would give
    // wrong names.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return KeyNames::Code(std::string("f").append(std::to_string(sym - SDLK_F13 + 13)));
    if (const char* name = SdlKeyName(sym)) return KeyNames::Code(name);
    // Layouts without Latin letters: fall back on the key's position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KeyNames::Code(std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A))));
    // Also serves layouts whose number row gives symbols without shift: on a French keyboard the
    // first key sends "&" but still counts as "1".
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return KeyNames::Code(std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1))));
    if (scancode == SDL_SCANCODE_0) return KeyNames::Code("0");
    return -1;
}

void Input::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // SDL sends no text event for return and backspace, so they are added to the text as
            // control characters. This comes before the repeat check so that holding backspace
            // keeps deleting.
            if (down && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) InjectText("\n");
            if (down && e.key.keysym.sym == SDLK_BACKSPACE) InjectText("\b");
            // Auto-repeat must not reach SetKey, since the key is already down.
            if (e.key.repeat) break;
            SetKey(KeyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode), down);
            break;
        }
        case SDL_TEXTINPUT:
            InjectText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            SetMousePosition(FromSdl(*this, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The position goes first, so that the button change is recorded at the place of the
            // click even if no motion event came before it.
            SetMousePosition(FromSdl(*this, e.button.x, e.button.y));
            SetMouseButton(MouseButtonFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports both directions negated; multiplying by -1 restores the
            // usual sign.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            AddMouseScroll(Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window with y down: (0.25, 0.1) in an 800 by
            // 600 window becomes (200, 540).
            Vec2 p{e.tfinger.x * static_cast<float>(ScreenWidth()), (1.0f - e.tfinger.y) * static_cast<float>(ScreenHeight())};
            int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) TouchMove(id, p);
            else TouchUp(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index; for removal, axis and button events it is
            // the instance id.
            OpenController(*this, e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (void* pad = DetachController(e.cdevice.which)) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
            break;
        case SDL_CONTROLLERAXISMOTION: {
            int slot = ControllerSlot(e.caxis.which);
            // The cast relies on ControllerAxis listing its axes in SDL's order, so the enum must
            // not be rearranged. The same holds for ControllerButton below.
            auto axis = static_cast<ControllerAxis>(e.caxis.axis);
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // SDL gives a stick pushed up a negative y; triggers and x axes keep their sign.
            if (axis == ControllerAxis::LeftY || axis == ControllerAxis::RightY) v = -v;
            SetControllerAxis(slot, axis, v);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            SetControllerButton(ControllerSlot(e.cbutton.which), static_cast<ControllerButton>(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus are not delivered here, so
            // losing focus lets go of everything; otherwise a key could stay held.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default:
            break;
    }
}

void CloseControllers(Input& input) {
    // DetachController takes a device id rather than a slot, and a null handle leaves nothing to
    // close.
    for (int slot = 0; slot < Input::kMaxControllers; ++slot)
        if (input.ControllerConnected(slot))
            if (void* pad = input.DetachController(input.ControllerDeviceId(slot)))
                SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

}  // namespace wk
