/*
 * Reads the text twice: LoadNamedText gives the values and LayoutLines their lines, which error
 * messages need. Texts enter the table as they are met, so an error partway leaves the earlier
 * ones in place.
 */
#include "game/ui/LocalizationText.h"

#include "engine/ui/Localization.h"
#include "game/data/Data.h"
#include "game/data/TextLoader.h"
#include "game/ui/LayoutLines.h"

namespace wk::game {

namespace {
// The text of a plain value as it stood in the file, as near as the reader keeps it.
std::string TextOf(const DicEntry& anEntry) {
    // The reader types its values, so a text such as 100 arrives as an INT and is turned back into
    // a string here.
    switch (anEntry.type) {
        case DicEntry::EntryType::STRING: return anEntry.s();
        case DicEntry::EntryType::INT: return std::to_string(anEntry.i());
        case DicEntry::EntryType::FLOAT: return FormatDataFloat(anEntry.f());
        case DicEntry::EntryType::BOOL: return anEntry.b() ? "true" : "false";
        default: throw DataError("a text, not a " + std::string(EntryTypeName(anEntry.type)));
    }
}
}  // namespace

int LoadLocalizationText(const std::string& aText, const std::string& aFileName, Localization& aTable) {
    Dict root;
    LoadNamedText(aText, root, aFileName);
    LayoutLines lines(aText);
    // Always throws, so language is not dereferenced below after a failed check.
    auto fail = [&](int aLine, const std::string& aWhat) {
        throw DataError(aFileName + " line " + std::to_string(aLine) + ": " + aWhat);
    };
    int count = 0;
    for (const auto& [setName, setEntry] : root) {
        if (setEntry->type != DicEntry::EntryType::DICT)
            fail(lines.Of("", setName), "\"" + setName + "\" stands outside a language set");
        const Dict& set = *setEntry->d();
        const DicEntryPtr* language = set.Find("Language");
        if (!language || (*language)->type != DicEntry::EntryType::STRING)
            fail(lines.OfSet(setName), "the set " + setName + " has no \"Language\" name");
        const std::string& name = (*language)->s();
        for (const auto& [key, value] : set) {
            if (key == "Language") continue;
            // TextOf does not know where its value stood; the error is caught to add file, line
            // and key.
            try {
                aTable.Set(name, key, TextOf(*value));
            } catch (const DataError& e) {
                fail(lines.Of(setName, key), "key " + key + " holds " + e.what());
            }
            // The "Language" entry is skipped before this and not counted.
            ++count;
        }
    }
    return count;
}

}  // namespace wk::game
