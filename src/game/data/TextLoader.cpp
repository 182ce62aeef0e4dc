/*
 * Reads the line-based data text into a tree of DicEntry values and writes such a tree back.
 * LoadText calls pParseLine until the text ends; a line is a comment, a set opener or closer, or a
 * name with a value that pParseValue reads recursively. SaveText writes the entries named in a
 * save list and refuses names and values that the reader would not accept or would read as
 * something else. Position, current set and output are static, so two loads or two saves must not
 * overlap.
 */
#include "game/data/TextLoader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace wk::game {

std::string TextLoader::pText;
size_t TextLoader::pPos = 0;
int TextLoader::pLine = 1;
bool TextLoader::pInSet = false;
std::string TextLoader::pSetName;
DictPtr TextLoader::pSetDic;
Dict* TextLoader::pTargetDic = nullptr;
std::string TextLoader::pOutput;

namespace {

const char* const kNoLineFeed = "No Line Feed (/n) after a Carriage Return (/r)";

// Line breaks are not blanks, so skipping blanks never leaves the current line.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t CountDigits(std::string_view aText, size_t aFrom) {
    size_t n = aFrom;
    while (n < aText.size() && IsDigit(aText[n])) ++n;
    return n - aFrom;
}

// A decimal 32-bit integer with an optional sign; leading zeros allowed.
std::optional<int32_t> ParseInt(std::string_view aText) {
    size_t k = 0;
    bool negative = false;
    if (k < aText.size() && (aText[k] == '+' || aText[k] == '-')) negative = aText[k++] == '-';
    // Empty text and a lone sign are not numbers.
    if (k == aText.size()) return std::nullopt;
    // The negative side reaches one further: -2147483648 is accepted, while 2147483648 is not and
    // goes on to be read as a float.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t value = 0;
    for (; k < aText.size(); ++k) {
        if (!IsDigit(aText[k])) return std::nullopt;
        value = value * 10 + (aText[k] - '0');
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // overflow 64 bits, however long the text is.
        if (value > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// Sign, digits with an optional '.' (not both sides empty), optional exponent.
// Values beyond the float range become infinity or zero.
std::optional<float> ParseFloat(std::string_view aText) {
    size_t k = 0;
    if (k < aText.size() && (aText[k] == '+' || aText[k] == '-')) ++k;
    const size_t intStart = k;
    const size_t intDigits = CountDigits(aText, k);
    k += intDigits;
    size_t fracDigits = 0;
    if (k < aText.size() && aText[k] == '.') {
        fracDigits = CountDigits(aText, ++k);
        k += fracDigits;
    }
    // "5." and ".5" pass, but "." alone does not. Requiring a digit also keeps out words such as
    // "inf" and "nan", which from_chars would accept.
    if (intDigits + fracDigits == 0) return std::nullopt;
    int64_t exponent = 0;
    if (k < aText.size() && (aText[k] == 'e' || aText[k] == 'E')) {
        ++k;
        bool negative = false;
        if (k < aText.size() && (aText[k] == '+' || aText[k] == '-')) negative = aText[k++] == '-';
        const size_t expDigits = CountDigits(aText, k);
        if (expDigits == 0) return std::nullopt;
        // The cap stops a long exponent from overflowing; it is far beyond the float range, so the
        // outcome stays infinity or zero.
        for (size_t n = k; n < k + expDigits; ++n) exponent = std::min<int64_t>(exponent * 10 + (aText[n] - '0'), 1000000);
        if (negative) exponent = -exponent;
        k += expDigits;
    }
    if (k != aText.size()) return std::nullopt;

    // from_chars takes a minus sign but not a plus sign.
    std::string_view number = aText[0] == '+' ? aText.substr(1) : aText;
    float value = 0.0f;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range) return value;
    // Out of range: the decimal order of the first non-zero digit decides
    // between overflow and underflow.
    int64_t order = 0;
    const std::string_view digits = aText.substr(intStart, intDigits);
    const size_t firstInt = digits.find_first_not_of('0');
    if (firstInt != std::string_view::npos) {
        // For "1e39" the first digit has order 0, and adding the exponent gives 39, so the result
        // is infinity.
        order = static_cast<int64_t>(intDigits - firstInt) - 1 + exponent;
    } else {
        // Zero is never out of range, so a non-zero digit must follow the point here. In
        // "0.001e-50" it is at index 2, which gives -2 - 1 - 50 = -53 and so zero.
        const size_t firstFrac = aText.substr(intStart + intDigits + 1, fracDigits).find_first_not_of('0');
        order = -static_cast<int64_t>(firstFrac) - 1 + exponent;
    }
    const bool negative = aText[0] == '-';
    const float magnitude = order > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -magnitude : magnitude;
}

}  // namespace

// The order decides the type: "1" is an INT, "1.0" and "1e3" are FLOATs, and "true" is a BOOL.
// Text that matches none of these forms, such as "TRUE", stays a STRING.
DicEntryPtr ParseBaseValue(const std::string& aText) {
    if (auto asInt = ParseInt(aText)) return DicEntry::Make(*asInt);
    if (auto asFloat = ParseFloat(aText)) return DicEntry::Make(*asFloat);
    if (aText == "true" || aText == "True") return DicEntry::Make(true);
    if (aText == "false" || aText == "False") return DicEntry::Make(false);
    return DicEntry::Make(aText);
}

std::string FormatDataFloat(float aValue) {
    char buffer[64];
    // Rounds to seven significant digits. to_chars writes no terminating zero, so the text ends at
    // result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // A point before any exponent, so that the text reads back as a FLOAT.
    if (text.find('.') == std::string::npos) {
        // 5 becomes "5.0", and 1e10, formatted as "1E+10", becomes "1.0E+10". Without the point,
        // "5" would read back as an INT.
        const size_t e = text.find('E');
        text.insert(e == std::string::npos ? text.size() : e, ".0");
    }
    return text;
}

// ---- Reader ----

void TextLoader::LoadText(const std::string& aTextFileData, Dict& aVarDic) {
    // Resets what an earlier load may have left behind, including one that ended in an exception.
    // Entries are stored as they are read, so a DataError leaves the earlier ones in aVarDic.
    pText = aTextFileData;
    pPos = 0;
    pLine = 1;
    pInSet = false;
    pSetName.clear();
    pSetDic.reset();
    pTargetDic = &aVarDic;
    while (!pAtEnd()) pParseLine();
    pSetDic.reset();
    pTargetDic = nullptr;
}

void TextLoader::pParseLine() {
    pSkipWhiteSpace();
    if (pAtEnd()) return;  // blanks after the last line break
    // Without this a lone last letter would be taken for a name and fail for want of a value.
    if (!pInSet && pText.size() - pPos == 1) {
        pPos = pText.size();  // one stray character at the end
        return;
    }
    if (pTestForNewLine() || pTestForString("//")) {
        pSkipUntilNewLine();
        return;
    }
    // Tested only outside a set, so sets do not nest.
    if (!pInSet && pTestForStringWithinLine("_Begin")) {
        // The name ends at the first underscore: "Cars_Begin" opens the set "Cars", but
        // "My_Cars_Begin" fails in the next step because "_Cars" follows the name.
        const std::string name = pGetIdentifier('_');
        pReadString("_Begin");
        pSetDic = std::make_shared<Dict>();
        // The entry shares the dictionary with pSetDic, so the lines that follow fill it in place.
        pTargetDic->Set(name, DicEntry::Make(pSetDic));
        pSetName = name;
        pInSet = true;
        pSkipUntilNewLine();
        return;
    }
    if (pInSet && pTestForString(pSetName + "_End")) {
        pInSet = false;
        pSetDic.reset();
        pSkipUntilNewLine();
        return;
    }
    const std::string name = pGetIdentifier(0);
    pSkipWhiteSpace();
    pParseValue(pCurrentDict(), name, 0);
    // Whatever follows the value on the line is dropped. This admits trailing comments, but it
    // also means that "Key a,b" stores just "a".
    pSkipUntilNewLine();
}

// Reads one value at the current position and stores it in aDic under aName. "[#" opens a
// dictionary, another "[" a list, and anything else is a plain value. A bracketed value must stay
// on one line, since line breaks are not skipped inside it.
void TextLoader::pParseValue(Dict& aDic, const std::string& aName, int aDepth) {
    // Bounds the recursion, so deeply nested input ends in a DataError and not in a stack
    // overflow.
    if (aDepth >= kMaxDataDepth) {
        throw DataError("Dictionaries nest deeper than " + std::to_string(kMaxDataDepth) + " levels at character " +
                        std::to_string(pPos));
    }
    if (pAtEnd() || pText[pPos] != '[') {
        aDic.Set(aName, pParsePlainValue("value for " + aName));
        return;
    }
    if (pPeek(1) == '#') {
        auto dict = std::make_shared<Dict>();
        aDic.Set(aName, DicEntry::Make(dict));
        ++pPos;
        while (true) {
            pSkipWhiteSpace();
            // Traced for "[#a:1,#b:2]": each round reads "#", the key, ":" and the value, a comma
            // starts the next round, and the closing bracket is read after the loop.
            pReadString("#");
            const std::string key = pGetIdentifier(':');
            pSkipWhiteSpace();
            pReadString(":");
            pSkipWhiteSpace();
            pParseValue(*dict, key, aDepth + 1);
            pSkipWhiteSpace();
            if (pPeek() != ',') break;
            ++pPos;
        }
    } else {
        auto list = std::make_shared<List>();
        aDic.Set(aName, DicEntry::Make(list));
        ++pPos;
        pSkipWhiteSpace();
        // "[]" is an empty list. After a comma an element is required, so "[1,]" throws.
        if (pPeek() != ']') {
            while (true) {
                pSkipWhiteSpace();
                if (pPeek() == '[') {
                    throw DataError("List " + aName + " holds a list or dictionary at character " +
                                    std::to_string(pPos) + "; list elements are plain values");
                }
                list->push_back(pParsePlainValue("element in list " + aName));
                pSkipWhiteSpace();
                if (pPeek() != ',') break;
                ++pPos;
            }
        }
    }
    pSkipWhiteSpace();
    pReadString("]");
}

// aWhat names the expected item in the error message. The start is kept because pGetBaseValue may
// move past blanks before the text proves empty.
DicEntryPtr TextLoader::pParsePlainValue(const std::string& aWhat) {
    const size_t start = pPos;
    const std::string text = pGetBaseValue();
    if (text.empty()) throw DataError("Missing " + aWhat + " at character " + std::to_string(start));
    return ParseBaseValue(text);
}

// Reads up to a blank, comma, line break or aStopChar and leaves that character unread. A stop
// character of 0 means no extra one; an empty name throws.
std::string TextLoader::pGetIdentifier(char aStopChar) {
    const size_t start = pPos;
    while (!pAtEnd()) {
        const char c = pText[pPos];
        if (IsBlank(c) || c == ',' || c == '\r' || c == '\n' || (aStopChar != 0 && c == aStopChar)) break;
        ++pPos;
    }
    if (pPos == start) throw DataError("Failed to read identifier at character " + std::to_string(pPos));
    return pText.substr(start, pPos - start);
}

std::string TextLoader::pGetBaseValue() {
    const size_t start = pPos;
    while (!pAtEnd()) {
        const char c = pText[pPos];
        // Blanks inside a value are kept and those at its end removed: "Red Car  // note" gives
        // "Red Car". A single slash is part of the value, but two end it.
        if (c == ',' || c == ']' || c == '\n' || c == '\r' || (c == '/' && pPeek(1) == '/')) break;
        ++pPos;
    }
    std::string value = pText.substr(start, pPos - start);
    pRemoveTrailingWhiteSpace(value);
    return value;
}

void TextLoader::pSkipWhiteSpace() {
    while (!pAtEnd() && IsBlank(pText[pPos])) ++pPos;
}

void TextLoader::pSkipUntilNewLine() {
    // A line handled here must end with a line break, even the last one. "\n" and "\r\n" are
    // accepted; a "\r" alone throws.
    const size_t lineBreak = pText.find_first_of("\r\n", pPos);
    if (lineBreak == std::string::npos) {
        throw DataError("Line " + std::to_string(pLine) + " does not end with a line break");
    }
    pPos = lineBreak;
    if (pText[pPos] == '\r') {
        ++pPos;
        if (pPeek() != '\n') throw DataError(kNoLineFeed);
    }
    ++pPos;
    ++pLine;
}

// Looks without consuming; pSkipUntilNewLine moves past the break and counts the line.
bool TextLoader::pTestForNewLine() {
    const char c = pPeek();
    if (c == '\n') return true;
    if (c != '\r') return false;
    if (pPeek(1) != '\n') throw DataError(kNoLineFeed);
    return true;
}

bool TextLoader::pTestForString(const std::string& aString) {
    // compare shortens the range at the end of the text, so a remainder that is too short simply
    // does not match. pPos may equal the text size but must not exceed it.
    return pText.compare(pPos, aString.size(), aString) == 0;
}

bool TextLoader::pTestForStringWithinLine(const std::string& aString) {
    std::string_view line(pText);
    // Without a further line break find_first_of gives npos, and the minimum turns that into the
    // end of the text.
    line = line.substr(pPos, std::min(line.find_first_of("\r\n", pPos), line.size()) - pPos);
    // Cuts off a trailing comment, so that "_Begin" mentioned in one does not open a set.
    line = line.substr(0, line.find("//"));
    return line.find(aString) != std::string_view::npos;
}

void TextLoader::pReadString(const std::string& aString) {
    if (pTestForString(aString)) {
        pPos += aString.size();
        return;
    }
    // The message quotes up to ten characters on either side of the position, clamped to the text.
    const size_t from = pPos >= 10 ? pPos - 10 : 0;
    const size_t to = std::min(pText.size(), pPos + 10);
    throw DataError("Did not read " + aString + " in the following " + pText.substr(from, to - from));
}

void TextLoader::pRemoveTrailingWhiteSpace(std::string& aValue) {
    while (!aValue.empty() && IsBlank(aValue.back())) aValue.pop_back();
}

char TextLoader::pPeek(size_t anOffset) {
    // Past the end this gives a zero character, which equals none of the characters the parser
    // tests for, so callers need no bounds check.
    return pPos + anOffset < pText.size() ? pText[pPos + anOffset] : '\0';
}

Dict& TextLoader::pCurrentDict() { return pInSet ? *pSetDic : *pTargetDic; }

// ---- Writer ----

std::string TextLoader::SaveText(const Dict& aVarDic) { return SaveText(aVarDic, nullptr); }

std::string TextLoader::SaveText(const Dict& aVarDic, const List* aSaveList) {
    // Without a list from the caller, the dictionary's own "SaveList" entry names what to write.
    if (!aSaveList) {
        const DicEntryPtr* found = aVarDic.Find("SaveList");
        if (found && *found) aSaveList = (*found)->l().get();
        if (!aSaveList) throw DataError("TextLoader::saveText, no save list was given or found");
    }
    pOutput.clear();
    // The save list fixes the order of the output. A name missing from the dictionary is logged
    // and skipped, while an entry that cannot be written throws and ends the save.
    for (const DicEntryPtr& nameEntry : *aSaveList) {
        if (!nameEntry) throw DataError("TextLoader::saveText, the save list holds an empty entry");
        const std::string& name = nameEntry->s();
        const DicEntryPtr* found = aVarDic.Find(name);
        if (!found || !*found) {
            Log::Error("TextLoader::saveText, property " + name +
                       " was not found in given dictionary! Saving of this property is skipped.");
            continue;
        }
        pSaveMainProp(name, **found);
    }
    return pOutput;
}

namespace {
// A name the reader reads back as it stands (aStop: its extra stop character).
void CheckWritableName(const std::string& aName, char aStop) {
    // These characters would end the name early on reading, and a leading "//" would turn the line
    // into a comment.
    const bool bad = aName.empty() || aName.find_first_of(std::string(" \t,\r\n") + aStop) != std::string::npos ||
                     aName.compare(0, 2, "//") == 0;
    if (bad) throw DataError("Attempted to write the name '" + aName + "', which cannot be read back");
}

// A STRING the reader reads back as the same STRING.
void CheckWritableString(const std::string& aText) {
    // The reader trims outer blanks, stops at commas, closing brackets and "//", and takes a
    // leading "[" for a list or dictionary. The final test refuses strings such as "12" or "true",
    // which would come back as an INT or a BOOL.
    const bool bad = aText.empty() || IsBlank(aText.front()) || IsBlank(aText.back()) || aText.front() == '[' ||
                     aText.find_first_of(",]\r\n") != std::string::npos || aText.find("//") != std::string::npos ||
                     ParseBaseValue(aText)->type != DicEntry::EntryType::STRING;
    if (bad) throw DataError("Attempted to write the string '" + aText + "', which would not read back as that string");
}
}  // namespace

// Writes one line of name, blank and value. A top-level dictionary is written inline in brackets,
// not as a set with "_Begin" and "_End" lines; the reader builds a dictionary from either form.
void TextLoader::pSaveMainProp(const std::string& aName, const DicEntry& anEntry) {
    CheckWritableName(aName, '\0');
    const size_t start = pOutput.size();
    pOutput += aName;
    pOutput += ' ';
    pSaveProp(anEntry, 0);
    // A top-level line holding "_Begin" anywhere would read as a set opener.
    if (pOutput.find("_Begin", start) != std::string::npos) {
        // Removes the partial line before throwing, so pOutput holds just the entries completed so
        // far.
        pOutput.resize(start);
        throw DataError("Attempted to write the entry " + aName + ", whose line would read as a set opener (_Begin)");
    }
    pOutput += "\r\n";
}

void TextLoader::pSaveProp(const DicEntry& anEntry, int aDepth) {
    // A tree that contains itself would recurse without end; the limit turns that into an error.
    if (aDepth >= kMaxDataDepth) {
        throw DataError("Attempted to write a tree nested deeper than " + std::to_string(kMaxDataDepth) +
                        " levels; does a dictionary or list contain itself?");
    }
    switch (anEntry.type) {
        case DicEntry::EntryType::DICT:
            if (!anEntry._d) throw DataError("Attempted to write an empty dictionary, this is currently not possible.");
            pSaveDict(*anEntry._d, aDepth);
            break;
        case DicEntry::EntryType::LIST:
            // A missing list is written as "[]", unlike a missing dictionary, which throws.
            pSaveList(anEntry._l ? *anEntry._l : List{}, aDepth);
            break;
        default:
            pSaveBaseProp(anEntry);
    }
}

void TextLoader::pSaveDict(const Dict& aDic, int aDepth) {
    // "[]" would read back as a list, so an empty dictionary has no written form.
    if (aDic.Empty()) throw DataError("Attempted to write an empty dictionary, this is currently not possible.");
    pOutput += '[';
    bool first = true;
    for (const auto& [key, entry] : aDic) {
        if (!entry) throw DataError("Attempted to write dictionary key " + key + " that holds no entry");
        if (!first) pOutput += ',';
        first = false;
        // The colon is refused as well, because it ends a key: "a:b" would read back as the key
        // "a" with a value starting at "b".
        CheckWritableName(key, ':');
        pOutput += '#';
        pOutput += key;
        pOutput += ':';
        pSaveProp(*entry, aDepth + 1);
    }
    pOutput += ']';
}

void TextLoader::pSaveList(const List& aList, int aDepth) {
    pOutput += '[';
    for (size_t n = 0; n < aList.size(); ++n) {
        if (!aList[n]) throw DataError("Attempted to write a list element that holds no entry");
        // Matches the reader, which throws when an element starts with an opening bracket.
        if (aList[n]->IsComplexProp())
            throw DataError("Attempted to write a list inside a list; list elements are plain values");
        // "[#" would open an inline dictionary; "[ #" is a list.
        if (n == 0 && aList[n]->type == DicEntry::EntryType::STRING && !aList[n]->_s.empty() &&
            aList[n]->_s.front() == '#') pOutput += ' ';
        if (n > 0) pOutput += ',';
        pSaveProp(*aList[n], aDepth + 1);
    }
    pOutput += ']';
}

void TextLoader::pSaveBaseProp(const DicEntry& anEntry) {
    switch (anEntry.type) {
        case DicEntry::EntryType::BOOL: pOutput += anEntry._b ? "true" : "false"; break;
        case DicEntry::EntryType::INT: pOutput += std::to_string(anEntry._i); break;
        case DicEntry::EntryType::FLOAT:
            // Such a value can come from the reader itself, which turns "1e39" into infinity.
            if (!std::isfinite(anEntry._f))
                throw DataError("Attempted to write the float " + std::to_string(anEntry._f) +
                                ", which cannot be read back");
            pOutput += FormatDataFloat(anEntry._f);
            break;
        case DicEntry::EntryType::STRING:
            CheckWritableString(anEntry._s);
            pOutput += anEntry._s;
            break;
        default:
            throw DataError("Attempted to write an entry of unknown type " +
                            std::to_string(static_cast<int32_t>(anEntry.type)));
    }
}

}  // namespace wk::game
