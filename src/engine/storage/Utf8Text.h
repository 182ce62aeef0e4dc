#pragma once
// UTF-8 checks for text that must survive a JSON store.
#include <string>
#include <string_view>

namespace wk {

bool IsValidUtf8(std::string_view aText);
// aText with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view aText);

}  // namespace wk
