#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

using namespace wk;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("wk-store-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    for (const char* broken : {"{\"Save\": \"tru", "[1,2]", "{\"Save\": 3}"}) {
        TempDir dir;
        fs::create_directories(dir.path);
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
    SettingsStore after("prefs", dir.path.string());
    EXPECT_EQ(after.GetString("Save").value_or(""), "first");
}

TEST(SettingsStore, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/tmp/xdg-test/wildkart");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SettingsStore::DefaultFolder(), "/home/p/.local/share/wildkart");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
