#pragma once
// A painted sprite atlas kept on disk between runs: its image, scale and
// named rectangles, under a key of whatever it was painted from. A missing,
// stale or damaged file reads as absent (the atlas is painted again).
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/ui/UiAtlas.h"

namespace wk::content {

class AtlasCache {
public:
    // An empty folder turns the cache off.
    explicit AtlasCache(std::string folder) : folder_(std::move(folder)) {}
    bool enabled() const { return !folder_.empty(); }

    std::shared_ptr<UiAtlas> Load(const std::string& name, uint64_t key) const;
    bool Store(const std::string& name, uint64_t key, const UiAtlas& atlas) const;
    std::string PathOf(const std::string& name, uint64_t key) const;

    // The file's bytes: a header with the key, the rectangles, the pixels
    // and checksums of them; read back with the pixels straight into place.
    static std::string Encode(const UiAtlas& atlas, uint64_t key);
    static std::shared_ptr<UiAtlas> Decode(std::istream& in, uint64_t key);
    // Only the key, scale, size and rectangles (checked against their
    // checksum); the pixels stay in the file and the atlas holds none.
    static std::shared_ptr<UiAtlas> DecodeHead(std::istream& in, uint64_t key);

private:
    std::string folder_;
};

}  // namespace wk::content
