/*
 * Converts between UTF-8 bytes and code points and classifies East Asian characters for line
 * breaking. Decoding does not fail: it puts a replacement character in place of a malformed
 * sequence and goes on.
 */
#include "engine/ui/Utf8.h"

namespace wk {

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte gives the number of continuation bytes; -1 marks a stray continuation or
        // an impossible lead, which costs one replacement per byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead. For E2 82 AC that is 2, then 0x82 and finally 0x20AC
        // as six bits join per byte.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = i + extra < n;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs each length, so C0 80, which decodes to 0, is
        // rejected as overlong.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // The continuation bytes after a bad lead are swallowed with it, so a cut-off E2 82 yields
        // one replacement, not two.
        if (!ok) {
            out.push_back(kReplacementChar);
            ++i;  // resynchronise on the next byte
            while (i < n && (s[i] >> 6) == 0x2) ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Expects valid code points; surrogates are not filtered here. 0x20AC falls in the three-byte
// branch and gives E2 82 AC.
std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsCjk(char32_t c) {
    // The first range also takes in East Asian punctuation such as U+3001, and the FF00 block its
    // half-width forms.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

}  // namespace wk
