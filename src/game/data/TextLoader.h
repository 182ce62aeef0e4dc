#pragma once
// Reader and writer of the line-oriented data format.
//
// Each line, after its leading blanks, is one of: empty; a comment ("//...");
// a set opener "Name_Begin" (outside a set); the current set's closer
// "Name_End"; or an entry "name value". A value is an inline dictionary
// "[#key:value, ...]", a list of plain values "[a, b]" or a plain value,
// whose kind is INT, FLOAT, BOOL ("true"/"True"/"false"/"False") or STRING,
// tested in that order. The rest of a line after its value is ignored.
//
// All state is class-level: one load or save runs at a time, on the main thread.
#include <string>

#include "game/data/DicEntry.h"

namespace wk::game {

class TextLoader {
public:
    TextLoader() = delete;

    // Reads the whole text into aVarDic, adding and replacing entries (never
    // clearing it). Throws DataError on malformed text; entries stored
    // before the failure stay.
    static void LoadText(const std::string& aTextFileData, Dict& aVarDic);

    // The text of the entries named by aVarDic's own "SaveList" entry. What
    // would not read back as written (a non-finite float, a string that
    // reads as a number or holds a comma, a list inside a list) is refused
    // with a DataError.
    static std::string SaveText(const Dict& aVarDic);
    // The text of the entries named in aSaveList (STRING entries); nullptr
    // behaves as the one-argument form. Names aVarDic lacks are logged and
    // skipped.
    static std::string SaveText(const Dict& aVarDic, const List* aSaveList);

    // The 1-based line the last load was reading when it finished or failed.
    static int CurrentLine() { return pLine; }

private:
    // Reader steps.
    static void pParseLine();
    static void pParseValue(Dict& aDic, const std::string& aName, int aDepth);
    static DicEntryPtr pParsePlainValue(const std::string& aWhat);
    static std::string pGetIdentifier(char aStopChar);  // 0: no extra stop
    static std::string pGetBaseValue();
    static void pSkipWhiteSpace();
    static void pSkipUntilNewLine();
    static bool pTestForNewLine();
    static bool pTestForString(const std::string& aString);
    static bool pTestForStringWithinLine(const std::string& aString);
    static void pReadString(const std::string& aString);
    static void pRemoveTrailingWhiteSpace(std::string& aValue);
    static bool pAtEnd() { return pPos >= pText.size(); }
    static char pPeek(size_t anOffset = 0);
    static Dict& pCurrentDict();

    // Writer steps.
    static void pSaveMainProp(const std::string& aName, const DicEntry& anEntry);
    static void pSaveProp(const DicEntry& anEntry, int aDepth);
    static void pSaveDict(const Dict& aDic, int aDepth);
    static void pSaveList(const List& aList, int aDepth);
    static void pSaveBaseProp(const DicEntry& anEntry);

    // Reader state.
    static std::string pText;
    static size_t pPos;
    static int pLine;
    static bool pInSet;
    static std::string pSetName;
    static DictPtr pSetDic;
    static Dict* pTargetDic;
    // Writer state.
    static std::string pOutput;
};

// Parses a plain value's text into its entry: INT, FLOAT, BOOL or STRING.
DicEntryPtr ParseBaseValue(const std::string& aText);
// The writer's text of a float: general form with 7 significant digits,
// ".0" put in when it holds no '.' ("2.0", "0.1", "1.234568E+07", "1.0E+07"),
// so that it reads back as a FLOAT.
std::string FormatDataFloat(float aValue);

}  // namespace wk::game
