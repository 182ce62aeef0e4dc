// A save cut short at every byte and at every line: the previous progress or
// the new one loads, and whatever is not restored is kept as a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/KeptCopies.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/TextLoader.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

namespace fs = std::filesystem;

class SaveCut : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        globals = content::ReadAsset("Globals.txt");
        shared = content::ReadAsset("SharedData.txt");
    }
    // A launch's restore of the progress, without the scenes around it.
    void Launch() {
        Data::ResetForTests();
        GameData::ResetForTests();
        UserData::UseStoreFolder(storeFolder);
        Data::Init(globals, shared);
        UserData::Load();
    }
    std::string StoreFile() { return UserData::Store().Path(); }
    static std::string Read(const std::string& aPath) {
        std::ifstream in(aPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& aPath, const std::string& aBytes) {
        std::ofstream(aPath, std::ios::binary | std::ios::trunc) << aBytes;
    }
    bool KeptCopyHolds(const std::string& aLabel, const std::string& aBytes) {
        for (const std::string& p : KeptCopies::List(StoreFile(), aLabel))
            if (Read(p) == aBytes) return true;
        return false;
    }
    // The stored file holding 3 stars, then the file that a save of 8 writes.
    void MakeOldAndNew(std::string& anOld, std::string& aNew) {
        Launch();
        GameData::stars = 3;
        UserData::Save();
        anOld = Read(StoreFile());
        GameData::stars = 8;
        GameData::unlockedTracks.push_back("CityTrack3");
        UserData::Save();
        aNew = Read(StoreFile());
    }
    std::string globals, shared;
};

TEST_F(SaveCut, ASaveCutAtEveryByteLoadsTheOldOrTheNewProgressOrKeepsTheCut) {
    std::string oldFile, newFile;
    MakeOldAndNew(oldFile, newFile);
    for (size_t cut = 0; cut <= newFile.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        const std::string part = newFile.substr(0, cut);
        // Killed while writing the temporary file: the old file is untouched.
        Write(StoreFile(), oldFile);
        Write(StoreFile() + ".tmp", part);
        Launch();
        ASSERT_EQ(GameData::stars, 3);
        // A file system that tore the store file itself.
        fs::remove(StoreFile() + ".tmp");
        Write(StoreFile(), part);
        Launch();
        if (GameData::stars == 8) {
            ASSERT_EQ(GameData::unlockedTracks.back(), "CityTrack3");
        } else {
            ASSERT_EQ(GameData::stars, 0);
            ASSERT_TRUE(cut == 0 || KeptCopyHolds("broken", part)) << "a cut store is kept aside";
        }
    }
}

TEST_F(SaveCut, AProgressTextCutAtEveryLineOrByteKeepsWhatItHolds) {
    Launch();
    GameData::stars = 8;
    GameData::numPlays = 5;
    UserData::Save();
    const std::string full = UserData::Store().GetString(UserData::kSaveKey, "");
    Dict whole;
    TextLoader::LoadText(full, whole);
    for (size_t cut = 1; cut <= full.size(); ++cut) {
        const std::string part = full.substr(0, cut);
        const bool atLine = part.back() == '\n';
        if (!atLine && cut % 7 != 0) continue;  // every line, and bytes in between
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        fs::remove_all(storeFolder);
        UserData::UseStoreFolder(storeFolder);
        ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, part));
        Launch();
        // Every entry whole in the cut (on a line of its own) is restored.
        Dict lines;
        TextLoader::LoadText(part.substr(0, part.rfind('\n') + 1), lines);
        for (const std::string& name : Data::saveList) {
            if (name == "VersionNumber" || !lines.Contains(name)) continue;
            List one{DicEntry::Make(name)};
            ASSERT_EQ(TextLoader::SaveText(Data::GetGlobals(), &one), TextLoader::SaveText(lines, &one));
        }
        if (!atLine) {
            ASSERT_TRUE(KeptCopyHolds(UserData::kKeptLabel, part));
        }
    }
}

}  // namespace
}  // namespace wk::game
