// Every key read at start-up is checked by kind and range, each bad edit
// named by file, line and key.
#include <gtest/gtest.h>

#include <regex>

#include "content/GameContent.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/KeyRules.h"

namespace wk::game {
namespace {

// Feeds start-up altered copies of the shipped data texts and checks that each is refused with a
// DataError naming the source, the line where there is one, and the key. The helpers cut or swap a
// piece of the real text, so each case differs from a good start in one place. The last test
// checks the line finder alone on a tiny text. Replace fails the test when its search text is
// gone, so a change to the shipped files can't turn a case into an unedited one unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Drops a set, from its opener to its closer.
std::string WithoutSet(const std::string& text, const std::string& set) {
    const size_t from = text.find(set + "_Begin"), to = text.find(set + "_End");
    EXPECT_NE(from, std::string::npos) << set;
    // The 5 covers "_End" and the line break after it.
    return text.substr(0, from) + text.substr(to + set.size() + 5);
}

TEST(KeyRules, EachBadEditOfTheStartUpTextsNamesFileLineAndKey) {
    const std::string globals = content::ReadAsset("Globals.txt"), shared = content::ReadAsset("SharedData.txt");
    struct Case {
        // One of the two texts is edited and the other is passed as shipped. The message is a
        // regular expression, with the line number left open so that the data files can grow. A
        // missing key has no line to name, so its message gives only the file.
        std::string globals, shared, message;
    };
    const Case cases[] = {
        {Replace(globals, "FullScreenWidth 1920", "FullScreenWidth 0"), shared,
         "G.txt line [0-9]+: key FullScreenWidth: value 0 is outside 1 to 16384"},
        {Replace(globals, "FullScreenHeight 1080", "FullScreenHeight -5"), shared,
         "G.txt line [0-9]+: key FullScreenHeight: value -5 is outside"},
        {Replace(globals, "#CityTrack1:132.5", "#CityTrack1:fast"), shared,
         "G.txt line [0-9]+: key TrackRecords: entry CityTrack1 must be FLOAT, is STRING"},
        {Replace(globals, "UnlockedTracks [WesternTrack1", "UnlockedTracks [7"), shared,
         "G.txt line [0-9]+: key UnlockedTracks: element 1 must be STRING, is INT"},
        {Replace(globals, "SFX true", "SFX loud"), shared, "G.txt line [0-9]+: key SFX: must be BOOL, is STRING"},
        {Replace(globals, "Track CityTrack1\n", ""), shared, "G.txt: key Track: missing"},
        {globals, Replace(shared, "Medal3 [#Data:9", "Medal3 [#Data:0"), "S.txt line [0-9]+: key Medals/Medal3/Data: value 0"},
        {globals, Replace(shared, "Default [#Volume:1.0", "Default [#Volume:1e38"),
         "S.txt line [0-9]+: key SoundSet/Default/Volume: value .* is outside 0 to 4"},
        {globals, Replace(shared, "Default [#Volume:1.0", "Default [#Volume:loud"),
         "S.txt line [0-9]+: key SoundSet/Default/Volume: must be FLOAT, is STRING"},
        {globals, Replace(shared, "Cat 7", "Cat -1"), "S.txt line [0-9]+: key CharacterUnlockStars/Cat: value -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The last two arguments are the names that the messages give to the two texts.
            Data::Init(c.globals, c.shared, "G.txt", "S.txt");
            ADD_FAILURE() << "start-up went on";
        } catch (const DataError& e) {
            EXPECT_TRUE(std::regex_search(e.what(), std::regex(c.message))) << e.what();
        }
    }
    // Here the whole message is compared: a missing set is reported under its bare name, without
    // "_Begin" and without a line.
    for (const char* set : {"Medals", "Input", "Player", "SoundSet", "Tracks", "CharacterUnlockStars"}) {
        try {
            Data::Init(globals, WithoutSet(shared, set), "G.txt", "S.txt");
            ADD_FAILURE() << set;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("S.txt: key ") + set + ": missing");
        }
    }
    // The unedited texts must pass, which shows that the edits caused the failures above. This
    // fills the static data, so it is reset for the tests that follow.
    Data::Init(globals, shared);
    Data::ResetForTests();
    GameData::ResetForTests();
}

TEST(KeyRules, LineOfKeyFindsTopLevelAndSetEntries) {
    const std::string text = "A 1\n  Sound_Begin\n  Volume 2\nB_x 3\nSound_End\nB 4\n";
    EXPECT_EQ(LineOfKey(text, {"B"}), 6);
    // The path goes through the set's name, and the indent before the opener and the entry does
    // not matter.
    EXPECT_EQ(LineOfKey(text, {"Sound", "Volume"}), 3);
    // Lines count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(LineOfKey(text, {"C"}), 0);
}

}  // namespace
}  // namespace wk::game
