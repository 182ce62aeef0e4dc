/*
 * Checks that the painted interface atlas survives a round trip through AtlasCache and through the
 * baked files. Both tests paint an atlas, write it under the key from InterfaceAtlasKey, read it
 * back and compare it with ExpectSameAtlas. They then change the key, the bytes or the folder and
 * expect a null atlas or a false result. Files go to a temporary folder named by process id, which
 * TearDown removes.
 */
#include "content/cache/AtlasCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ui/AtlasPainter.h"

namespace wk::content {
namespace {

namespace fs = std::filesystem;

struct InterfaceAtlasCache : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("wk_atlascache_" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(dir); }
};

void ExpectSameAtlas(const UiAtlas& a, const UiAtlas& b) {
    EXPECT_EQ(a.pixelsPerUnit, b.pixelsPerUnit);
    EXPECT_EQ(a.image.width, b.image.width);
    EXPECT_EQ(a.image.height, b.image.height);
    EXPECT_TRUE(a.image.pixels == b.image.pixels);
    // Fatal, because the loop below dereferences what Find gives in both atlases for names taken
    // from a alone. It leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.Names(), b.Names());
    for (const std::string& n : a.Names()) {
        const UiSpriteRect &x = *a.Find(n), &y = *b.Find(n);
        EXPECT_EQ((std::vector<int>{x.x, x.y, x.width, x.height, x.left, x.right, x.top, x.bottom}),
                  (std::vector<int>{y.x, y.y, y.width, y.height, y.left, y.right, y.top, y.bottom}))
            << n;
    }
}

TEST_F(InterfaceAtlasCache, TheStoredAtlasIsThePaintedOneAndDamageReadsAsAbsent) {
    const auto painted = PaintInterfaceAtlas();
    ASSERT_GT(painted->Names().size(), 50u);
    AtlasCache cache(dir.string());
    const uint64_t key = InterfaceAtlasKey();
    ASSERT_TRUE(cache.Store("Interface", key, *painted));
    auto back = cache.Load("Interface", key);
    ASSERT_NE(back, nullptr);
    ExpectSameAtlas(*painted, *back);
    EXPECT_EQ(cache.Load("Interface", key + 1), nullptr);  // painted from something else

    const std::string good = AtlasCache::Encode(*painted, key);
    // The offset is 8 + 8 + 4 * 4 = 32 bytes from the start of the encoded atlas.
    const size_t rects = 8 + 8 + 4 + 4 + 4 + 4;  // the first sprite name's length
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string pixel = good, rect = good, tail = good;
    // Flips one bit half way through the bytes and leaves the size as it was, so only a check of
    // the contents can notice it.
    pixel[good.size() / 2] ^= 0x40;
    rect[rects] ^= 0x01;
    tail.back() ^= 0x01;
    const Damage cases[] = {{"cut short", good.substr(0, good.size() - 100)},
                            {"a pixel changed", pixel},
                            {"a name changed", rect},
                            {"the checksum changed", tail},
                            {"not an atlas", "hello"},
                            {"empty", ""}};
    for (const Damage& d : cases) {
        // Overwrites the file under the right name and key, so a refusal has to come from its
        // contents. The temporary stream closes at the end of the statement, which puts the bytes
        // on disk before Load reads them.
        std::ofstream(cache.PathOf("Interface", key), std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_EQ(cache.Load("Interface", key), nullptr) << d.what;
    }
    EXPECT_FALSE(AtlasCache("").Store("Interface", key, *painted));
}

// The build's baked file reads back as the painted atlas; one painted from
// other sources is baked again; a folder that cannot be made is an error.
TEST_F(InterfaceAtlasCache, TheBakedAtlasIsThePaintedOneAndAStaleOneIsBakedAgain) {
    const uint64_t key = InterfaceAtlasKey();
    const std::string path = BakedInterfaceAtlasPath(dir.string());
    std::string message;
    // Opens the file anew on each call, so it sees what the latest bake left there.
    auto read = [&](uint64_t aKey) {
        std::ifstream in(path, std::ios::binary);
        return AtlasCache::Decode(in, aKey);
    };
    // The comma expression makes the folder before the stream opens the path in it. The atlas is
    // right but carries key + 1, so the bake below meets a stale file.
    std::ofstream((fs::create_directories(dir), path), std::ios::binary) << AtlasCache::Encode(*PaintInterfaceAtlas(), key + 1);
    ASSERT_TRUE(BakeInterfaceAtlas(dir.string(), &message)) << message;
    auto baked = read(key);
    ASSERT_NE(baked, nullptr);
    ExpectSameAtlas(*PaintInterfaceAtlas(), *baked);
    // The stale key no longer reads, so the file was replaced.
    EXPECT_EQ(read(key + 1), nullptr);
    ASSERT_TRUE(BakeInterfaceAtlas(dir.string(), &message)) << message;  // up to date: kept
    EXPECT_NE(read(key), nullptr);
    // The half-size atlas is stored under the same key as the full one, and its pixels must equal
    // those got by halving the full image.
    std::ifstream halfFile(BakedHalfAtlasPath(dir.string()), std::ios::binary);
    auto half = AtlasCache::Decode(halfFile, key);
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(half->image.pixels == UiAtlas::Halved(baked->image).pixels);

    // The head alone: every rectangle, no pixels; a cut file reads as absent.
    std::ifstream headFile(path, std::ios::binary);
    auto head = AtlasCache::DecodeHead(headFile, key);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Names(), baked->Names());
    EXPECT_EQ(head->image.width, baked->image.width);
    EXPECT_TRUE(head->image.pixels.empty());
    const std::string bytes = AtlasCache::Encode(*baked, key);
    // Only the last byte is missing, so DecodeHead has to notice a short file even though it hands
    // back no pixels.
    std::istringstream cut(bytes.substr(0, bytes.size() - 1));
    EXPECT_EQ(AtlasCache::DecodeHead(cut, key), nullptr);

    // A plain file stands where a parent folder is needed, so the folder below it cannot be made.
    std::ofstream(dir / "file") << "in the way";
    EXPECT_FALSE(BakeInterfaceAtlas((dir / "file" / "baked").string(), &message));
    EXPECT_NE(message.find("file/baked/Interface"), std::string::npos) << message;
}

}  // namespace
}  // namespace wk::content
