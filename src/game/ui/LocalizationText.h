#pragma once
// Reads the interface texts (assets/Localization.txt) into the engine's
// localization table. The file holds one set per language; each set names
// its language in the entry "Language" and holds the texts by key:
//
//   EnglishUS_Begin
//   Language English (US)
//   PlayButtonText Play
//   EnglishUS_End
//
// Values are read by the game's data reader, so a text ends at a comma or
// at "//". Errors are DataError with the file name and line.
#include <string>

namespace wk {
class Localization;
}

namespace wk::game {

// Adds every language of the text to the table; returns how many texts were read.
int LoadLocalizationText(const std::string& aText, const std::string& aFileName, Localization& aTable);

}  // namespace wk::game
