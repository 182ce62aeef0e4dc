/*
 * Stores clips in a disk cache and loads them back, checking that both name and key must match,
 * that a store under a new key removes the older file, and that a changed, shortened or
 * overwritten file counts as absent. The fixture gives the cache a folder and deletes it after the
 * test.
 */
#include "content/sound/ClipCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"

namespace wk::content {
namespace {

namespace fs = std::filesystem;

struct SoundClipCache : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("wk_clipcache_" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SoundClipCache, KeepsClipsByNameAndKeyAndDropsStaleOnes) {
    ClipCache cache(dir.string());
    AudioClip clip(std::vector<int16_t>{1, -2, 3, -4, 5, -6}, 2, 22050);
    cache.Store("Characters/Pig/PigHorn", 7, clip);
    auto back = cache.Load("Characters/Pig/PigHorn", 7);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->streamed());  // played from the file, not held
    EXPECT_EQ(back->CopySamples(), clip.samples());
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->sampleRate(), 22050);
    EXPECT_EQ(cache.Load("Characters/Pig/PigHorn", 8), nullptr);  // made from something else

    // A new version replaces the old file.
    cache.Store("Characters/Pig/PigHorn", 8, clip);
    EXPECT_FALSE(fs::exists(cache.PathOf("Characters/Pig/PigHorn", 7)));
    EXPECT_NE(cache.Load("Characters/Pig/PigHorn", 8), nullptr);
}

TEST_F(SoundClipCache, DamagedFilesReadAsAbsent) {
    ClipCache cache(dir.string());
    cache.Store("MenuMusic", 1, AudioClip(std::vector<int16_t>(1000, 9), 1, 44100));
    const std::string path = cache.PathOf("MenuMusic", 1);
    {
        // Opening for both reading and writing keeps the existing content. The block closes the
        // file, so the changed byte is on disk before Load reads it.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        f.put('\x7f');  // one sample changed
    }
    EXPECT_EQ(cache.Load("MenuMusic", 1), nullptr);
    cache.Store("MenuMusic", 1, AudioClip(std::vector<int16_t>(1000, 9), 1, 44100));
    // Shows that a new store repairs a damaged file, and gives the next step an intact one to
    // shorten.
    ASSERT_NE(cache.Load("MenuMusic", 1), nullptr);
    fs::resize_file(path, fs::file_size(path) - 10);
    EXPECT_EQ(cache.Load("MenuMusic", 1), nullptr);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a clip at all";
    EXPECT_EQ(cache.Load("MenuMusic", 1), nullptr);

    // Without a folder the cache is off, yet Store and Load may still be called.
    ClipCache off;
    EXPECT_FALSE(off.enabled());
    off.Store("MenuMusic", 1, AudioClip(std::vector<int16_t>(10, 1), 1, 44100));
    EXPECT_EQ(off.Load("MenuMusic", 1), nullptr);
}

}  // namespace
}  // namespace wk::content
