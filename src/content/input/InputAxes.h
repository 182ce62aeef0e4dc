#pragma once
// Reads the named input axes (assets/InputAxes.txt) into the input service.
#include <string>

namespace wk {
class Input;
}

namespace wk::content {

// Defines every axis of the text's "InputAxes" set on `anInput`. A malformed
// text, an unknown key, button or axis name, or a field of the wrong kind
// throws game::DataError naming `aName` and the axis.
void LoadInputAxes(Input& anInput, const std::string& aText, const std::string& aName);

}  // namespace wk::content
