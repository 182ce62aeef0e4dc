/*
 * Maps key, controller axis and controller button names to numbers and back. Key codes are
 * positions in a table built once, on first use, and then shared by both directions of lookup.
 * Axis and button names sit in arrays whose positions are cast to and from the enums. Lookups by
 * name go through ToLowerAscii, so the table entries themselves have to be lower case to be found.
 */
#include "engine/input/KeyNames.h"

#include <unordered_map>
#include <vector>

namespace wk {
namespace {

// The vector leads from code to name and the map from name to code; Add keeps the two in
// agreement.
struct KeyTable {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> codes;

    void Add(std::string name) {
        // The size before the push is the index the name is about to get. The map takes its copy
        // first, because the next line moves the string away.
        codes.emplace(name, static_cast<int>(names.size()));
        names.push_back(std::move(name));
    }

    // The order of these lines fixes the codes: "a" is 0, "0" is 26, "[0]" is 36, "f1" is 53 and
    // "space" is 68. Inserting a name in the middle shifts all later codes.
    KeyTable() {
        for (char c = 'a'; c <= 'z'; ++c) Add(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) Add(std::string(1, c));
        // Square brackets keep these apart from the plain digits, which have codes of their own.
        for (char c = '0'; c <= '9'; ++c) Add(std::string("[") + c + "]");
        for (const char* n : {"[.]", "[/]", "[*]", "[-]", "[+]", "[=]", "enter"}) Add(n);
        for (int f = 1; f <= 15; ++f) Add(std::string("f").append(std::to_string(f)));
        for (const char* n : {"space", "return", "escape", "backspace", "tab", "delete", "insert", "home", "end",
                              "page up", "page down", "up", "down", "left", "right", "left shift", "right shift",
                              "left ctrl", "right ctrl", "left alt", "right alt", "left cmd", "right cmd",
                              "caps lock", "numlock", "scroll lock", "print screen", "pause", "menu",
                              "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "`"})
            Add(n);
    }
};

const KeyTable& Keys() {
    // Built on the first call, so the table is ready even if that call comes from another static
    // object's constructor.
    static const KeyTable table;
    return table;
}

// Positions here are the enum values. The assertions below compare only the lengths, so a change
// of order in one place must be made by hand in the other.
const char* const kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
const char* const kButtonNames[] = {"a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                    "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
static_assert(std::size(kAxisNames) == static_cast<size_t>(ControllerAxis::Count));
static_assert(std::size(kButtonNames) == static_cast<size_t>(ControllerButton::Count));

// Returns -1 when nothing matches, and the callers cast that straight to the enum. N comes from
// the array itself, so the loop fits either table.
template <size_t N>
int IndexOf(const char* const (&names)[N], std::string_view name) {
    std::string lower = ToLowerAscii(name);
    for (size_t i = 0; i < N; ++i)
        if (lower == names[i]) return static_cast<int>(i);
    return -1;
}

// Values outside the table read "none". That word is not an entry, so looking it up by name gives
// -1 again.
template <size_t N>
const char* NameAt(const char* const (&names)[N], int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[i] : "none";
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    // Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
    // through untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Valid codes run from 0 to one below this; Input sizes its key array by it.
int KeyNames::Count() { return static_cast<int>(Keys().names.size()); }

int KeyNames::Code(std::string_view name) {
    const auto& codes = Keys().codes;
    auto it = codes.find(ToLowerAscii(name));
    return it == codes.end() ? -1 : it->second;
}

// Both possible results are static, so the returned reference stays valid after the call.
const std::string& KeyNames::Name(int code) {
    static const std::string empty;
    const auto& names = Keys().names;
    return code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<size_t>(code)] : empty;
}

ControllerAxis KeyNames::AxisFromName(std::string_view name) {
    return static_cast<ControllerAxis>(IndexOf(kAxisNames, name));
}
const char* KeyNames::AxisName(ControllerAxis axis) { return NameAt(kAxisNames, static_cast<int>(axis)); }

ControllerButton KeyNames::ButtonFromName(std::string_view name) {
    return static_cast<ControllerButton>(IndexOf(kButtonNames, name));
}
const char* KeyNames::ButtonName(ControllerButton button) { return NameAt(kButtonNames, static_cast<int>(button)); }

}  // namespace wk
