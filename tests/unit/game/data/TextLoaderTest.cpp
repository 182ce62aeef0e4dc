/*
 * Checks the text reader, the writer and the JSON view by turning trees into compact strings and
 * comparing those. Load and LoadError run text through TextLoader::LoadText into a fresh Dict, and
 * ShowDict and Show print the result by calling each other down the tree. The first tests pin down
 * DicEntry and Dict, on which the rest stand; the reader, the writer and round trips from SaveText
 * back to LoadText follow. The random tests use fixed seeds, so a failure repeats. The line count
 * is asked of TextLoader itself, not of a loader object, so it describes the latest load.
 */
#include "game/data/TextLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "game/data/DataJson.h"

namespace wk::game {
namespace {

using Kind = DicEntry::EntryType;

// Compact view of a tree: I10, F2.5, Btrue, S'a b', L[..], D{k:..}.
std::string Show(const DicEntryPtr& e);
// Entries print in the Dict's own iteration order, so a comparison of two results also checks key
// order. A comma is added once out holds more than the opening brace.
std::string ShowDict(const Dict& d) {
    std::string out = "{";
    for (const auto& [key, entry] : d) out += (out.size() > 1 ? "," : "") + key + ":" + Show(entry);
    return out + "}";
}
// Prefixes each value with its kind, so that INT 10 (I10) and FLOAT 10 (F10) never compare equal.
std::string Show(const DicEntryPtr& e) {
    char buf[32];
    switch (e->type) {
        case Kind::BOOL: return e->b() ? "Btrue" : "Bfalse";
        case Kind::INT: return "I" + std::to_string(e->i());
        // Nine significant digits are enough to tell any two different floats apart, which is why
        // 1E-2 shows as 0.00999999978 and not as 0.01.
        case Kind::FLOAT: std::snprintf(buf, sizeof buf, "F%.9g", e->f()); return buf;
        case Kind::STRING: return "S'" + e->s() + "'";
        case Kind::DICT: return "D" + ShowDict(*e->d());
        case Kind::LIST: {
            std::string out = "L[";
            for (const auto& item : *e->l()) out += (out.size() > 2 ? "," : "") + Show(item);
            return out + "]";
        }
    }
    // Reached only if type holds a number outside the kinds handled above.
    return "?";
}

// Lets a DataError escape to the caller, so it suits text that is expected to load.
std::string Load(const std::string& text) {
    Dict d;
    TextLoader::LoadText(text, d);
    return ShowDict(d);
}

// Folds both outcomes into one string, the error message or the tree in "(loaded ...)", so a table
// can compare either with a single EXPECT_EQ. On failure the partly filled Dict is dropped.
std::string LoadError(const std::string& text) {
    Dict d;
    try {
        TextLoader::LoadText(text, d);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(loaded " + ShowDict(d) + ")";
}

// Each name becomes a STRING entry, the form in which save lists are handed to SaveText.
ListPtr Names(std::initializer_list<const char*> names) {
    auto list = std::make_shared<List>();
    for (const char* n : names) list->push_back(DicEntry::Make(n));
    return list;
}

// ---- Values and containers ----

TEST(DicEntryTest, AccessorOfAnotherKindFailsNamingTheAccessorsKind) {
    auto dict = std::make_shared<Dict>();
    auto list = std::make_shared<List>();
    // The three tables share one order, that of the EntryType numbers; a kind added or moved in
    // one has to be added or moved in all of them.
    const DicEntry entries[] = {DicEntry(true), DicEntry(7), DicEntry(2.5f), DicEntry("x"), DicEntry(dict),
                                DicEntry(list)};
    const char* messages[] = {"Got uninitialized boolean", "Got uninitialized int", "Got uninitialized float",
                              "Got uninitialized string", "Got uninitialized dictionary", "Got uninitialized list"};
    const std::function<void(const DicEntry&)> reads[] = {
        [](const DicEntry& e) { (void)e.b(); }, [](const DicEntry& e) { (void)e.i(); },
        [](const DicEntry& e) { (void)e.f(); }, [](const DicEntry& e) { (void)e.s(); },
        [](const DicEntry& e) { (void)e.d(); }, [](const DicEntry& e) { (void)e.l(); }};
    for (int kind = 0; kind < 6; ++kind) {
        // The kinds are numbered from 1, so index 0 (BOOL) has type 1 and index 5 (LIST) has type
        // 6. Zero is therefore no kind, which the copy test below relies on.
        EXPECT_EQ(static_cast<int>(entries[kind].type), kind + 1);
        // Only the last two, dictionary and list, count as complex.
        EXPECT_EQ(entries[kind].IsComplexProp(), kind >= 4);
        for (int accessor = 0; accessor < 6; ++accessor) {
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(accessor));
            if (kind == accessor) {
                EXPECT_NO_THROW(reads[accessor](entries[kind]));
                continue;
            }
            try {
                reads[accessor](entries[kind]);
                ADD_FAILURE() << "no error";
            } catch (const DataError& e) {
                // The message depends on the accessor called, not on what the entry holds: b() on
                // the INT entry reports an uninitialized boolean.
                EXPECT_STREQ(e.what(), messages[accessor]);
            }
        }
    }
    EXPECT_EQ(entries[2].f(), 2.5f);
    EXPECT_EQ(entries[4].d(), dict);  // refers to the container given, no copy
}

TEST(DicEntryTest, CopiesShareContainersAndRejectUnknownKinds) {
    DicEntry original(std::make_shared<Dict>());
    DicEntry copy(original);
    // The copy points to the same Dict, so a key set through it shows up in the original.
    // Assignment is checked below in the same way with a list.
    copy.d()->Set("Speed", DicEntry::Make(3));
    EXPECT_EQ(original.d()->Size(), 1u);
    DicEntry listEntry(std::make_shared<List>());
    DicEntry assigned(1);
    assigned = listEntry;
    assigned.l()->push_back(DicEntry::Make(true));
    EXPECT_EQ(listEntry.l()->size(), 1u);
    EXPECT_EQ(assigned.type, Kind::LIST);

    DicEntry plain("text");
    DicEntry plainCopy(plain);
    // Strings, unlike containers, belong to each entry, so changing the copy must leave the source
    // alone.
    plainCopy.s() = "changed";
    EXPECT_EQ(plain.s(), "text");

    DicEntry broken(1);
    // Zero lies below the first kind, so the copy constructor has no value to pick.
    broken.type = static_cast<Kind>(0);
    EXPECT_THROW({ DicEntry bad(broken); }, DataError);
    try {
        // The EXPECT_THROW above already proves that this throws; the second attempt is there to
        // read the message.
        DicEntry bad(broken);
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Copy constructor: unknown type");
    }

    // The unchecked setter stores the field and leaves the kind.
    DicEntry number(4);
    number.f(9.0f);
    EXPECT_EQ(number.type, Kind::INT);
    // The INT value survives the float write, so the two are stored apart and neither overwrites
    // the other.
    EXPECT_EQ(number.i(), 4);
}

TEST(DictTest, KeepsFirstInsertionOrderAndFailsOnMissingKeys) {
    Dict d;
    d.Set("b", DicEntry::Make(1));
    d.Set("a", DicEntry::Make(2));
    d.Set("c", DicEntry::Make(3));
    d.Set("b", DicEntry::Make("again"));  // replaced in place
    EXPECT_EQ(ShowDict(d), "{b:S'again',a:I2,c:I3}");
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_FALSE(d.Remove("a"));
    // A removed key loses its place: set again, it goes to the end, whereas replacing "b" above
    // kept it first.
    d.Set("a", DicEntry::Make(4));
    EXPECT_EQ(ShowDict(d), "{b:S'again',c:I3,a:I4}");
    EXPECT_EQ(d["c"]->i(), 3);
    // Find gives a pointer to the stored entry pointer, hence the two dereferences, and null when
    // the key is absent.
    EXPECT_EQ((*d.Find("a"))->i(), 4);
    EXPECT_EQ(d.Find("B"), nullptr);  // case-sensitive
    EXPECT_FALSE(d.Contains("B"));
    // The const and the non-const operator[] are separate overloads, so both are tried with a
    // missing key.
    const Dict& constD = d;
    try {
        (void)constD["missing"];
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Key not found: missing");
    }
    EXPECT_THROW(d["missing"], DataError);
    // Unlike std::map, operator[] adds nothing for an unknown key, so the size stays at 3 after
    // two failed lookups.
    EXPECT_EQ(d.Size(), 3u);  // no silent insert
    d.Clear();
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(d.Find("b"), nullptr);
}

// ---- Reader ----

struct LoadCase {
    const char* text;
    // Holds the expected tree in the reader table and the expected error message in the failure
    // table.
    const char* tree;
};

TEST(TextLoaderTest, ReadsEachLineAndValueForm) {
    // Some rows hide a rule. In "[#a:1 #b:2 , #a:3 ]" no comma precedes #b, so b never becomes an
    // entry, and the later a replaces the first. "[ #a:1]" has a blank after the bracket and is a
    // list, not a dictionary. Inside a set, Inner_Begin is an ordinary key and T_End does not
    // close Kart. A set opened twice is replaced, not merged, but keeps its first position. A set
    // left open at the end of the text still loads.
    const LoadCase cases[] = {
        {"Speed 10\n", "{Speed:I10}"},
        {"Speed 10.0\n", "{Speed:F10}"},
        {"Name Big Kart  \n", "{Name:S'Big Kart'}"},
        {"Flag True\nOff false\nShout TRUE\n", "{Flag:Btrue,Off:Bfalse,Shout:S'TRUE'}"},
        {"Path Karts/Rhino // comment\nHalf a/b\n", "{Path:S'Karts/Rhino',Half:S'a/b'}"},
        {"Items [1, 2.5, a b, true]\n", "{Items:L[I1,F2.5,S'a b',Btrue]}"},
        {"A []\nB [ ]\nC [x]]] rest\n", "{A:L[],B:L[],C:L[S'x']}"},
        {"Sizes [#a:1, #b : [x,y], #c:[#d:2]]\n", "{Sizes:D{a:I1,b:L[S'x',S'y'],c:D{d:I2}}}"},
        {"D [#a:1 #b:2 , #a:3 ] // x\n", "{D:D{a:I3}}"},
        {"Value 1, 2\n", "{Value:I1}"},
        {"L [ #a:1]\n", "{L:L[S'#a:1']}"},
        {"Karts/Rhino.#x[1] 5\n", "{Karts/Rhino.#x[1]:I5}"},
        // Integers: sign, leading zeros, 32-bit range; beyond it a FLOAT.
        {"A +7\nB -0012\nC 2147483647\nD -2147483648\nE 2147483648\nF -2147483649\n",
         "{A:I7,B:I-12,C:I2147483647,D:I-2147483648,E:F2.14748365e+09,F:F-2.14748365e+09}"},
        {"A .5\nB 5.\nC -1.5e3\nD 1E-2\nE +2.5e+1\nF 1e50\nG -1e-50\nH 0001.50\n",
         "{A:F0.5,B:F5,C:F-1500,D:F0.00999999978,E:F25,F:Finf,G:F-0,H:F1.5}"},
        {"A .\nB 1e\nC e5\nD inf\nE 1.2.3\nF 1e+\nG -\nH 1 2\nI 0x10\n",
         "{A:S'.',B:S'1e',C:S'e5',D:S'inf',E:S'1.2.3',F:S'1e+',G:S'-',H:S'1 2',I:S'0x10'}"},
        // Line structure: CR LF, blank and comment lines, indentation, trailing blanks.
        {"\r\n  // c\n\t  A 1\r\n\n   \t\n B 2 // x\n   ", "{A:I1,B:I2}"},
        {"A 1\nX", "{A:I1}"},
        {"", "{}"},
        {"A 1 // not_Begin\n", "{A:I1}"},
        // Sets.
        {"Kart_Begin // karts\n Speed 3\n Inner_Begin 4\n T_End 1\nKart_End trailing\nTop 1\n",
         "{Kart:D{Speed:I3,Inner_Begin:I4,T_End:I1},Top:I1}"},
        {"S_Begin\nA 1\nS_End\nX 0\nS_Begin\nB 2\nS_End\n", "{S:D{B:I2},X:I0}"},
        {"A 1\nB 2\nA 3\n", "{A:I3,B:I2}"},
        {"S_Begin\nA 1\n", "{S:D{A:I1}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // LoadError is used even though each row should load: an unexpected DataError then appears
        // as a string mismatch and the remaining rows still run.
        EXPECT_EQ(LoadError(c.text), std::string("(loaded ") + c.tree + ")");
    }
}

TEST(TextLoaderTest, FailuresNameWhatWasWrong) {
    // Character positions count from 0 and lines from 1. In "X [a,,b]" the second comma, where an
    // element should start, is character 5. The "in the following" excerpts reach from ten
    // characters before the failing position to ten after it, cut at the ends of the text:
    // Kart_Data_Begin fails at the first underscore, character 4, so characters 0 to 13 are
    // quoted.
    const LoadCase cases[] = {
        {"\rA 1\n", "No Line Feed (/n) after a Carriage Return (/r)"},
        {"A 1\r B 2\n", "No Line Feed (/n) after a Carriage Return (/r)"},
        {"Kart_Data_Begin\n", "Did not read _Begin in the following Kart_Data_Begi"},
        {"X [#a 1]\n", "Did not read : in the following X [#a 1]\n"},
        {"LongName [#alpha:1, beta:2]\n", "Did not read # in the following #alpha:1, beta:2]\n"},
        {"X [1, 2\n", "Did not read ] in the following X [1, 2\n"},
        {"Dictionary [#a:1 // comment]\n", "Did not read ] in the following ary [#a:1 // comment"},
        {" , 5\n", "Failed to read identifier at character 1"},
        {"_Begin\n", "Failed to read identifier at character 0"},
        {"X [# a:1]\n", "Failed to read identifier at character 4"},
        {"X [#:1]\n", "Failed to read identifier at character 4"},
        {"X [a,,b]\n", "Missing element in list X at character 5"},
        {"X [a, b,]\n", "Missing element in list X at character 8"},
        {"X [[1,2]]\n", "List X holds a list or dictionary at character 3; list elements are plain values"},
        {"X [#a:[1,[2]]]\n", "List a holds a list or dictionary at character 9; list elements are plain values"},
        {"X ,5\n", "Missing value for X at character 2"},
        {"X ]\n", "Missing value for X at character 2"},
        {"X\nY 2\n", "Missing value for X at character 1"},
        {"X [#a:]\n", "Missing value for a at character 6"},
        {"A 1", "Line 1 does not end with a line break"},
        {"A 1\nS_Begin\nB 2", "Line 3 does not end with a line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoadError(c.text), c.tree);
    }
    std::string deep = "X ";
    // Each level adds four characters after the two of "X ", so the 65th opening bracket stands at
    // 2 + 64 * 4 = 258, the position in the message. The limit must stop the reader there, long
    // before the 1000 levels are used up.
    for (int n = 0; n < 1000; ++n) deep += "[#a:";
    EXPECT_EQ(LoadError(deep + "\n"), "Dictionaries nest deeper than 64 levels at character 258");
}

TEST(TextLoaderTest, AddsToTheTargetAndKeepsWhatWasReadBeforeAFailure) {
    Dict d;
    d.Set("Kept", DicEntry::Make(1));
    d.Set("A", DicEntry::Make("old"));
    // Loading does not clear the target: empty text leaves both entries, and the next load
    // replaces A in place while Kept stays.
    TextLoader::LoadText("", d);
    TextLoader::LoadText("A 2\n", d);
    EXPECT_EQ(ShowDict(d), "{Kept:I1,A:I2}");

    // The list breaks off after its second comma. The set S and the list C are already attached to
    // the target by then, with the elements read so far, so a caller that catches the error is
    // left with a partial tree.
    EXPECT_THROW(TextLoader::LoadText("B 1\n\nS_Begin\n C [1, 2,\n", d), DataError);
    EXPECT_EQ(ShowDict(d), "{Kept:I1,A:I2,B:I1,S:D{C:L[I1,I2]}}");
    EXPECT_EQ(TextLoader::CurrentLine(), 4);

    TextLoader::LoadText("X 1\nY 2\n", d);  // state is reset by each load
    // Two lines were read, and the break after the second moves the count on to 3.
    EXPECT_EQ(TextLoader::CurrentLine(), 3);
}

// Any text either loads or fails with a DataError; never a crash or a hang.
TEST(TextLoaderTest, ArbitraryTextLoadsOrFailsCleanly) {
    // Fragments of the format's own syntax reach far more of the reader's branches than random
    // bytes would. The null character needs the (count, char) constructor, because the literal
    // "\0" would convert to an empty string.
    const std::vector<std::string> pieces = {" ", "\t", "\r", "\n", "\r\n", "[", "]", "#", ":", ",", "/", "//",
                                             "_", "_Begin", "_End", "S", "a", "1", ".", "-", "e", "true",
                                             std::string(1, '\0'), "\xff"};
    const std::string valid = "S_Begin\n A [#a:1, #b:[x, 2.5]]\nS_End\nB [1,2]\nC Big Kart // c\n";
    std::mt19937 rng(1234);
    int loaded = 0, failed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Even rounds glue up to 29 pieces together, mostly broken text; odd rounds damage a valid
        // text in up to three places, which gets deeper into sets and nested values.
        if (round % 2 == 0) {
            const int count = static_cast<int>(rng() % 30);
            for (int n = 0; n < count; ++n) text += pieces[rng() % pieces.size()];
        } else {
            text = valid;
            // Only the first character of a piece is used ("_Begin" gives '_'), so the length
            // stays the same. This needs every piece to be non-empty.
            for (int n = 0; n < 3; ++n) text[rng() % text.size()] = pieces[rng() % pieces.size()][0];
        }
        Dict d;
        try {
            TextLoader::LoadText(text, d);
            ++loaded;
        } catch (const DataError&) {
            ++failed;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected " << e.what() << " for " << testing::PrintToString(text);
        }
    }
    // Guards the test itself: if nearly all texts loaded, or nearly all failed, one side of the
    // reader would hardly be exercised.
    EXPECT_GT(loaded, 1000);
    EXPECT_GT(failed, 1000);
}

// ---- Writer ----

TEST(TextLoaderTest, FormatsFloatsInGeneralFormWithAPoint) {
    // At most seven significant digits are kept, so 12345678 rounds to 1.234568E+07. The exponent
    // form starts at 1e7 and below 0.0001. A point is always present, since a bare "3" would be
    // read back as an INT.
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3.0"},           {0.5f, "0.5"},         {0.1f, "0.1"},          {-2.25f, "-2.25"},
        {1234567.0f, "1234567.0"}, {12345678.0f, "1.234568E+07"}, {1e7f, "1.0E+07"}, {0.0001f, "0.0001"},
        {0.00001f, "1.0E-05"},   {1.5e-5f, "1.5E-05"},  {3.4e38f, "3.4E+38"},    {0.0f, "0.0"},
        {1.0f / 3.0f, "0.3333333"}, {123.4567f, "123.4567"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatDataFloat(value), text) << value;
}

TEST(TextLoaderTest, WritesTheSaveListsEntriesInListOrder) {
    Dict d;
    auto inner = std::make_shared<Dict>();
    inner->Set("a", DicEntry::Make(1));
    inner->Set("b", DicEntry::Make("x"));
    auto nested = std::make_shared<Dict>();
    // The same Dict is reachable twice, here and as "Inner", and is expected in full in both
    // places.
    nested->Set("in", DicEntry::Make(inner));
    nested->Set("l", DicEntry::Make(Names({"p", "q"})));
    auto mixed = std::make_shared<List>(List{DicEntry::Make(1), DicEntry::Make(false), DicEntry::Make(2.0f)});
    d.Set("Int", DicEntry::Make(-3));
    d.Set("Flag", DicEntry::Make(true));
    d.Set("Float", DicEntry::Make(3.0f));
    d.Set("Name", DicEntry::Make("Big Kart"));
    d.Set("Empty", DicEntry::MakeList());
    d.Set("Mixed", DicEntry::Make(mixed));
    d.Set("Inner", DicEntry::Make(inner));
    d.Set("Nested", DicEntry::Make(nested));
    // The names run against the insertion order of d, so output in the Dict's order would fail.
    // SaveList does not name itself and is not written.
    d.Set("SaveList", DicEntry::Make(Names({"Nested", "Inner", "Mixed", "Empty", "Name", "Float", "Flag", "Int"})));
    const std::string expected =
        "Nested [#in:[#a:1,#b:x],#l:[p,q]]\r\nInner [#a:1,#b:x]\r\nMixed [1,false,2.0]\r\nEmpty []\r\n"
        "Name Big Kart\r\nFloat 3.0\r\nFlag true\r\nInt -3\r\n";
    EXPECT_EQ(TextLoader::SaveText(d), expected);
    // A null list means the same as none given: the names come from the SaveList entry of d.
    EXPECT_EQ(TextLoader::SaveText(d, nullptr), expected);

    LogCapture log;
    const ListPtr names = Names({"Int", "Lost", "Flag"});
    // An explicit list takes precedence over the SaveList still in d. The unknown name costs one
    // error line, and the names after it are still written.
    EXPECT_EQ(TextLoader::SaveText(d, names.get()), "Int -3\r\nFlag true\r\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text,
              "TextLoader::saveText, property Lost was not found in given dictionary! Saving of this property is "
              "skipped.");
}

TEST(TextLoaderTest, WriterFailures) {
    auto expectError = [](const Dict& d, const List* names, const std::string& message) {
        try {
            TextLoader::SaveText(d, names);
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const DataError& e) {
            // Only the beginning is compared, so a message may go on with details that the test
            // does not fix.
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
        }
    };
    Dict d;
    d.Set("Empty", DicEntry::MakeDict());
    expectError(d, nullptr, "TextLoader::saveText, no save list was given or found");
    const ListPtr names = Names({"Empty"});
    expectError(d, names.get(), "Attempted to write an empty dictionary, this is currently not possible.");
    // A SaveList of the wrong kind is not treated as absent; the list accessor's own error comes
    // through.
    d.Set("SaveList", DicEntry::Make(7));
    expectError(d, nullptr, "Got uninitialized list");

    // A dictionary that holds itself fails instead of recursing without end.
    auto loop = std::make_shared<Dict>();
    // The Dict now owns itself through a shared pointer, which is a cycle.
    loop->Set("self", DicEntry::Make(loop));
    d.Set("Loop", DicEntry::Make(loop));
    const ListPtr loopNames = Names({"Loop"});
    expectError(d, loopNames.get(), "Attempted to write a tree nested deeper than 64 levels");
    EXPECT_THROW(DictToJson(d), DataError);
    // Breaks the cycle; otherwise the reference count would never reach zero and the Dict would
    // leak.
    loop->Clear();
}

// ---- Round trips ----

TEST(TextLoaderTest, WhatIsWrittenReadsBackToTheSameTree) {
    std::mt19937 rng(99);
    auto word = [&] {
        // Words close to special syntax that must still come back as the same string: TRUE is not
        // a bool, e5 and - are not numbers, and '#' or '[' matters only at the start. The 9 below
        // must match the number of words.
        static const char* words[] = {"Rhino", "Big Kart", "a/b", "x.y", "TRUE", "x#tag", "a[b", "e5", "-"};
        return std::string(words[rng() % 9]);
    };
    auto plain = [&]() -> DicEntryPtr {
        switch (rng() % 4) {
            case 0: return DicEntry::Make(rng() % 2 == 0);
            // The full 32-bit draw is used, so negative numbers and values near both ends of the
            // range occur.
            case 1: return DicEntry::Make(static_cast<int32_t>(rng()));
            case 2: {  // at most 6 significant digits survive the 7-digit text exactly
                char text[32];
                // The digits run from -999999 to 999999 and the exponent from -25 to 14. The
                // magnitude is thus 0 or between 1e-25 and about 1e20, well inside the normal
                // float range, so std::stof does not throw out_of_range.
                std::snprintf(text, sizeof text, "%de%d", static_cast<int>(rng() % 1999999) - 999999,
                              static_cast<int>(rng() % 40) - 25);
                return DicEntry::Make(std::stof(text));
            }
            default: return DicEntry::Make(word());
        }
    };
    // A std::function, because the lambda has to call itself by name for nested dictionaries.
    std::function<DicEntryPtr(int)> value = [&](int depth) -> DicEntryPtr {
        const unsigned pick = rng() % 6;
        if (pick == 4) {
            auto list = std::make_shared<List>();
            // Lists get plain values only, as the format has no list or dictionary inside a list.
            // Zero elements are allowed.
            for (unsigned n = rng() % 4; n > 0; --n) list->push_back(plain());
            return DicEntry::Make(list);
        }
        // At depth 3 a dictionary pick falls through to a plain value, which ends the recursion.
        if (pick == 5 && depth < 3) {
            auto dict = std::make_shared<Dict>();
            // At least one key is set, because the writer refuses an empty dictionary. Repeated
            // keys replace each other, so the size may be below the number of draws but not zero.
            for (unsigned n = 1 + rng() % 3; n > 0; --n) dict->Set(std::string("k").append(std::to_string(rng() % 5)), value(depth + 1));
            return DicEntry::Make(dict);
        }
        return plain();
    };
    for (int round = 0; round < 300; ++round) {
        Dict original;
        auto names = std::make_shared<List>();
        for (int n = 0; n < 6; ++n) {
            original.Set("Entry" + std::to_string(n), value(0));
            names->push_back(DicEntry::Make("Entry" + std::to_string(n)));
        }
        const std::string text = TextLoader::SaveText(original, names.get());
        Dict reread;
        TextLoader::LoadText(text, reread);
        ASSERT_EQ(ShowDict(reread), ShowDict(original)) << text;
    }
}

TEST(TextLoaderTest, TheRoundTripIsExactOrTheWriterRefuses) {
    Dict d;
    d.Set("Big", DicEntry::Make(1e7f));
    d.Set("Small", DicEntry::Make(1e-5f));
    d.Set("Tags", DicEntry::Make(Names({"#tag", "x"})));
    const ListPtr names = Names({"Big", "Small", "Tags"});
    const std::string text = TextLoader::SaveText(d, names.get());
    // A list whose first string begins with '#' keeps a blank after '[', so it is not a dictionary.
    EXPECT_EQ(text, "Big 1.0E+07\r\nSmall 1.0E-05\r\nTags [ #tag,x]\r\n");
    // The nine digits of 1e-5f print as 9.99999975e-06; it is the same float that was written as
    // 1.0E-05.
    EXPECT_EQ(Load(text), "{Big:F10000000,Small:F9.99999975e-06,Tags:L[S'#tag',S'x']}");

    // Written as they are, such values would come back different: "12" as an INT, "a,b" cut at the
    // comma, "a//b" cut at the comment, "a " without its blank. The writer has to throw instead.
    const struct {
        const char* what;
        DicEntryPtr value;
    } refused[] = {
        {"infinity", DicEntry::Make(std::numeric_limits<float>::infinity())},
        {"not a number", DicEntry::Make(std::nanf(""))},
        {"string read as int", DicEntry::Make("12")},
        {"string read as bool", DicEntry::Make("True")},
        {"empty string", DicEntry::Make("")},
        {"comma", DicEntry::Make("a,b")},
        {"comment", DicEntry::Make("a//b")},
        {"line break", DicEntry::Make("a\nb")},
        {"trailing blank", DicEntry::Make("a ")},
        {"opening bracket", DicEntry::Make("[a")},
        {"a set opener", DicEntry::Make("Kart_Begin")},
        {"list in a list", DicEntry::Make(std::make_shared<List>(List{DicEntry::MakeList()}))},
        {"key with a colon", DicEntry::Make(std::make_shared<Dict>([] {
             Dict k;
             k.Set("a:b", DicEntry::Make(1));
             return k;
         }()))},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // A fresh Dict for each value, so that a throw can only come from the value under test.
        Dict one;
        one.Set("Value", r.value);
        const ListPtr n = Names({"Value"});
        EXPECT_THROW(TextLoader::SaveText(one, n.get()), DataError);
    }
}

// ---- JSON view ----

TEST(DataJsonTest, ShowsEachValueWithItsKind) {
    Dict d;
    TextLoader::LoadText("Speed 10\nRatio 0.1\nOn true\nName Rhino\nKarts [#b:[1, x], #a:[#c:2.5]]\n", d);
    const auto expected = nlohmann::json::parse(R"({
        "Speed": {"kind": "INT", "value": 10},
        "Ratio": {"kind": "FLOAT", "value": 0.1},
        "On": {"kind": "BOOL", "value": true},
        "Name": {"kind": "STRING", "value": "Rhino"},
        "Karts": {"kind": "DICT", "value": {
            "b": {"kind": "LIST", "value": [{"kind": "INT", "value": 1}, {"kind": "STRING", "value": "x"}]},
            "a": {"kind": "DICT", "value": {"c": {"kind": "FLOAT", "value": 2.5}}}}}})");
    // nlohmann::json sorts object keys, so this comparison says nothing about order; the ordered
    // view below covers that.
    EXPECT_EQ(DictToJson(d), expected);
    // Widening 0.1f to double directly would print 0.10000000149011612, so the view has to convert
    // by way of the short decimal form.
    EXPECT_EQ(DictToJson(d)["Ratio"]["value"].dump(), "0.1");
    const nlohmann::ordered_json ordered = DictToOrderedJson(d);
    EXPECT_EQ(ordered.begin().key(), "Speed");
    // The text names b before a, so a sorted object would give "a" here, just as it would give
    // "Karts" instead of "Speed" above.
    EXPECT_EQ(ordered["Karts"]["value"].begin().key(), "b");
    EXPECT_EQ(nlohmann::json::parse(ordered.dump()), expected);
}

}  // namespace
}  // namespace wk::game
