#include "content/sound/MusicStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/sound/MusicLevels.h"
#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"
#include "engine/audio/AudioClip.h"

namespace wk::content {
namespace {

namespace fs = std::filesystem;

// Two bars at 200 beats a minute (2.4 s): the pad and the lead's echo ring
// on past the end of the tune, into its start.
SoundBank TuneBank(float level) {
    SoundBank bank;
    bank.ReadText("sounds/Music.txt", "Tune_Begin\nTempo 200.0\nEcho 0.75\nLevel " + std::to_string(level) +
                                          "\nForm [A]\nA [#Chords:[1, 5], #Lead:x-x-x.x.x---x...x-x-x.x.x-------, "
                                          "#Bass:x-----x.x-----5., #Kick:x.......x......., #Hat:x.x.x.x.x.x.x.x., "
                                          "#Pad:true]\nTune_End\n");
    return bank;
}

std::shared_ptr<AudioClip> Tune(float level) { return TuneBank(level).Make("Tune"); }

std::vector<float> ToFloat(const std::vector<int16_t>& pcm) {
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return out;
}

int LargestDifference(const int16_t* a, const int16_t* b, size_t n) {
    int d = 0;
    for (size_t i = 0; i < n; ++i) d = std::max(d, std::abs(int{a[i]} - int{b[i]}));
    return d;
}

TEST(MusicStream, PiecesSeeksAndTheLoopsEndGoOnAsOneRead) {
    auto clip = Tune(-19);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    EXPECT_TRUE(clip->samples().empty());  // made as it is read, never held whole
    const size_t loop = clip->sampleCount();
    EXPECT_EQ(loop, 2 * FramesOf(2.4f));
    // Reading on from the end of the loop goes round again.
    const std::vector<int16_t> first = clip->CopySamples(), second = clip->CopySamples();

    // Pieces of uneven sizes, round the loop twice as a streaming voice
    // reads, from a stream of its own.
    auto again = Tune(-19);
    std::vector<int16_t> pieces;
    for (size_t at = 0, n = 0; pieces.size() < 2 * loop; n = (n * 7 + 3001) % 9000 + 2) {
        const size_t count = std::min({n, loop - at, 2 * loop - pieces.size()});
        std::vector<int16_t> piece(count);
        again->ReadSamples(at, count, piece.data());
        pieces.insert(pieces.end(), piece.begin(), piece.end());
        at = (at + count) % loop;
    }
    EXPECT_EQ(LargestDifference(pieces.data(), first.data(), loop), 0);
    EXPECT_EQ(LargestDifference(pieces.data() + loop, second.data(), loop), 0);
    // The second time round, the notes and echo that ring over the start
    // are the first pass's own: as a fresh start within a hair (the echo
    // of seconds long gone).
    EXPECT_LE(LargestDifference(second.data(), first.data(), loop), 8);
    const std::vector<int16_t>& whole = first;

    // Starting in the middle, at an odd sample, gives what plays there.
    const size_t mid = loop / 2 + 1;
    std::vector<int16_t> tail(loop - mid);
    clip->ReadSamples(mid, tail.size(), tail.data());
    EXPECT_LE(LargestDifference(tail.data(), whole.data() + mid, tail.size()), 8);
    EXPECT_GT(LargestDifference(tail.data(), whole.data(), tail.size()), 1000);  // not the start again
}

TEST(MusicStream, FinishesAtItsLevelUnderTheCeiling) {
    struct Case {
        float level;
        bool reachesLevel;  // a tune too loud for the ceiling is limited, then held back
    } cases[] = {{-19, true}, {-4, false}};
    for (const Case& c : cases) {
        auto clip = Tune(c.level);
        const std::vector<int16_t> pcm = clip->CopySamples();
        const Levels lv = Measure(ToFloat(pcm), 2);
        EXPECT_LE(lv.peakDb, kMusicCeilingDb + 0.01f) << c.level;
        // Peaks are turned down ahead, not cut flat.
        const int ceiling = static_cast<int>(DbToGain(kMusicCeilingDb) * 32767.0f) - 2;
        int flat = 0;
        for (size_t i = 4; i < pcm.size(); ++i)
            flat += std::abs(pcm[i]) >= ceiling && std::abs(pcm[i - 2]) >= ceiling && std::abs(pcm[i - 4]) >= ceiling;
        EXPECT_EQ(flat, 0) << c.level;
        if (c.reachesLevel) EXPECT_NEAR(lv.gatedRmsDb, c.level, 0.1f);
        else EXPECT_LT(lv.gatedRmsDb, c.level - 1);
    }
}

struct MusicLevelsKept : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("wk_levels_" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(MusicLevelsKept, ByNameAndKeyAndDamagedOnesReadAsAbsent) {
    MusicLevelsCache cache(dir.string());
    MusicLevels lv;
    lv.mean[0] = 0.001f;
    lv.mean[1] = -0.002f;
    lv.gain = 3.5f;
    // What an older version kept of the tune goes.
    fs::create_directories(dir);
    std::ofstream(dir / "MenuMusic-00000000000000aa.clip") << "samples";
    ASSERT_TRUE(cache.Store("MenuMusic", 7, lv));
    EXPECT_FALSE(fs::exists(dir / "MenuMusic-00000000000000aa.clip"));
    auto back = cache.Load("MenuMusic", 7);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->gain, 3.5f);
    EXPECT_EQ(back->mean[1], -0.002f);
    EXPECT_FALSE(cache.Load("MenuMusic", 8).has_value());  // made from something else
    EXPECT_FALSE(cache.Load("GameMusic", 7).has_value());

    const std::string path = cache.PathOf("MenuMusic", 7);
    {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(24);
        f.put('\x7f');  // the gain changed
    }
    EXPECT_FALSE(cache.Load("MenuMusic", 7).has_value());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "short";
    EXPECT_FALSE(cache.Load("MenuMusic", 7).has_value());

    MusicLevelsCache off;
    EXPECT_FALSE(off.Store("MenuMusic", 7, lv));
    EXPECT_FALSE(off.Load("MenuMusic", 7).has_value());
}

TEST_F(MusicLevelsKept, TheBuildsBakedLevelsAreReadFirstSoThatNothingIsMeasuredAtRunTime) {
    const std::vector<int16_t> measured = Tune(-19)->CopySamples();
    SoundBank bank = TuneBank(-19);
    const std::string baked = MusicLevelsCache::BakedFolder((dir / "baked").string());
    std::string message;
    ASSERT_TRUE(bank.BakeMusicLevels(MusicLevelsCache(baked), &message)) << message;
    ASSERT_EQ(std::distance(fs::directory_iterator(baked), fs::directory_iterator()), 1);

    bank.UseCache(MusicLevelsCache((dir / "own").string(), baked));
    EXPECT_EQ(bank.Make("Tune")->CopySamples(), measured);
    EXPECT_FALSE(fs::exists(dir / "own"));  // the stream measured nothing of its own

    // A folder that cannot be written is named.
    std::ofstream(dir / "file") << "not a folder";
    EXPECT_FALSE(bank.BakeMusicLevels(MusicLevelsCache((dir / "file" / "music").string()), &message));
    EXPECT_NE(message.find("file/music/Tune-"), std::string::npos) << message;
}

}  // namespace
}  // namespace wk::content
