/*
 * Steps through text one UTF-8 sequence at a time, to check it or to replace what is malformed.
 * Both public functions rely on SequenceLength and advance by its result, where 0 marks a byte
 * that starts no valid sequence.
 */
#include "engine/storage/Utf8Text.h"

namespace wk {

namespace {
// Length of the well-formed sequence starting at aText[i], or 0.
size_t SequenceLength(std::string_view aText, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(aText[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // The narrower second-byte ranges refuse overlong forms after E0 and F0, and values above
        // U+10FFFF after F4.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the following bytes are read, as the text may end within a sequence.
    if (i + n > aText.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

bool IsValidUtf8(std::string_view aText) {
    for (size_t i = 0; i < aText.size();) {
        const size_t n = SequenceLength(aText, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view aText) {
    std::string out;
    out.reserve(aText.size());
    for (size_t i = 0; i < aText.size();) {
        const size_t n = SequenceLength(aText, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by a single byte so that valid text after it is kept: E2 82 41 becomes two
            // U+FFFD and then "A".
            ++i;
        } else {
            out.append(aText.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace wk
