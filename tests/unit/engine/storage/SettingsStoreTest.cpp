/*
 * Exercises a key-value store kept in a JSON file, mostly by writing with one store and reading
 * with a second one on the same folder, so that the answer comes from disk and not from memory.
 * Other cases put damaged, oversized or obstructing files in place first and check that the store
 * still works, that the old content is kept under another name and that the log tells of it. Each
 * case that touches files works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/KeptCopies.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Utf8Text.h"

using namespace wk;
namespace fs = std::filesystem;

namespace {
// Must be created inside a running test, because the folder name uses the current test's name. The
// process id keeps test programs running at the same time apart.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("wk-store-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers but does not create the folder. The store makes it when it saves; a
        // test that writes the file itself has to create it first.
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(SettingsStore, ValuesSurviveANewStoreAndKeepLineBreaks) {
    TempDir dir;
    {
        SettingsStore s("prefs", dir.path.string());
        EXPECT_FALSE(s.GetString("Save"));
        ASSERT_TRUE(s.SetString("Save", "Stars 3\r\nTrack CityTrack1\r\n"));
        ASSERT_TRUE(s.SetString("Other", "x"));
        ASSERT_TRUE(s.DeleteKey("Other"));
    }
    SettingsStore again("prefs", dir.path.string());
    EXPECT_EQ(again.GetString("Save").value_or(""), "Stars 3\r\nTrack CityTrack1\r\n");
    EXPECT_FALSE(again.HasKey("Other"));
    EXPECT_FALSE(fs::exists(again.Path() + ".tmp"));
}

TEST(SettingsStore, UnreadableFileIsSetAsideAndLogged) {
    // Three ways to be unusable: text cut off in the middle, valid JSON that is not an object, and
    // an object whose value is not a string.
    for (const char* broken : {"{\"Save\": \"tru", "[1,2]", "{\"Save\": 3}"}) {
        TempDir dir;
        fs::create_directories(dir.path);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the store reads it.
        std::ofstream(dir.path / "prefs.json") << broken;
        LogCapture log;
        SettingsStore s("prefs", dir.path.string());
        EXPECT_FALSE(s.HasKey("Save")) << broken;
        ASSERT_FALSE(s.SetAsidePath().empty());
        std::ifstream kept(s.SetAsidePath());
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, broken);
        EXPECT_TRUE(log.Contains((dir.path / "prefs.json").string()));
    }
}

TEST(SettingsStore, InterruptedSaveLeavesThePreviousFileWhole) {
    TempDir dir;
    SettingsStore s("prefs", dir.path.string());
    ASSERT_TRUE(s.SetString("Save", "first"));
    // A crash after writing the temporary file but before the rename.
    std::ofstream(s.Path() + ".tmp") << "{\"Save\": \"half";
    // The half-written temporary file is ignored: a value counts as saved only once it is in the
    // main file.
    SettingsStore after("prefs", dir.path.string());
    EXPECT_EQ(after.GetString("Save").value_or(""), "first");
}

TEST(SettingsStore, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/tmp/xdg-test/wildkart");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/home/p/.local/share/wildkart");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(SettingsStore, AFolderInTheWayOfTheTemporaryFileIsMovedAsideAndSavingGoesOn) {
    TempDir dir;
    SettingsStore s("prefs", dir.path.string());
    // A folder with something in it, so it can be neither opened as a file nor removed by a plain
    // delete.
    fs::create_directories(s.Path() + ".tmp/inside");
    LogCapture log;
    ASSERT_TRUE(s.SetString("Save", "one"));
    ASSERT_TRUE(s.SetString("Save", "two"));
    // Two saves but one message: the first save moves the folder away and the second finds the
    // path free.
    EXPECT_EQ(log.Count("was in the way of saving"), 1);
    EXPECT_EQ(SettingsStore("prefs", dir.path.string()).GetString("Save").value_or(""), "two");
    EXPECT_TRUE(fs::exists(s.Path() + ".tmp.blocked-1/inside")) << "what was in the way is kept";
}

TEST(SettingsStore, AFileAboveTheSizeLimitIsSetAsideUnreadAndTheStoreStartsEmpty) {
    TempDir dir;
    fs::create_directories(dir.path);
    // Well-formed JSON that is 12 bytes over the limit, so its size is the only reason to refuse
    // it.
    const std::string big = "{\"Save\": \"" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}";
    std::ofstream(dir.path / "prefs.json") << big;
    LogCapture log;
    SettingsStore s("prefs", dir.path.string());
    EXPECT_FALSE(s.HasKey("Save"));
    EXPECT_EQ(fs::file_size(s.SetAsidePath()), big.size());
    EXPECT_TRUE(log.Contains("more than the"));
    EXPECT_LT(log.Text().size(), 4096u) << "the file's contents are not logged";
    ASSERT_TRUE(s.SetString("Save", "fresh"));
}

TEST(SettingsStore, UnreadableFilesAreEachKeptAsTheirOwnCopyAndOnlyTheNewestFew) {
    TempDir dir;
    fs::create_directories(dir.path);
    // Writes two more broken files than are kept, so the copies numbered 0 and 1 have to go. The
    // list ends with the newest, numbered kKeep + 1.
    for (int n = 0; n < KeptCopies::kKeep + 2; ++n) {
        std::ofstream(dir.path / "prefs.json") << "{broken " << n;
        SettingsStore s("prefs", dir.path.string());
    }
    const auto kept = KeptCopies::List((dir.path / "prefs.json").string(), "broken");
    ASSERT_EQ(kept.size(), static_cast<size_t>(KeptCopies::kKeep));
    std::ifstream newest(kept.back());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newest), {}), "{broken " + std::to_string(KeptCopies::kKeep + 1));
}

TEST(SettingsStore, AValueThatIsNotUtf8IsStoredWithReplacementsAndNeverThrows) {
    TempDir dir;
    SettingsStore s("prefs", dir.path.string());
    LogCapture log;
    ASSERT_TRUE(s.SetString("Save", "Rh\xFFino \xE2\x82"));
    EXPECT_TRUE(log.Contains("Save is not UTF-8"));
    // The stray FF becomes one replacement character. The cut-off sequence E2 82 becomes two, one
    // for each byte.
    const std::string expected = "Rh\xEF\xBF\xBDino \xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(s.GetString("Save").value_or(""), expected);
    EXPECT_EQ(SettingsStore("prefs", dir.path.string()).GetString("Save").value_or(""), expected);
    EXPECT_TRUE(IsValidUtf8("Ok \xC3\xA9 \xE4\xB8\xAD"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
}
