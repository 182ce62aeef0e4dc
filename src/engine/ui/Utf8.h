#pragma once
// UTF-8 decoding for label texts. Malformed bytes decode to U+FFFD, so a
// bad text shows replacement glyphs instead of garbage.
#include <string>

namespace wk {

constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

// Han ideographs, kana, hangul and full-width forms: a line may break
// before or after any of them.
bool IsCjk(char32_t c);

}  // namespace wk
