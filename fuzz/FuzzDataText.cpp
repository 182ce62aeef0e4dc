// The data-text reader on any bytes: it reads them or throws DataError,
// and what it read is written and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/TextLoader.h"

using namespace wk::game;

namespace {
// Names every top-level entry, in order.
ListPtr AllNames(const Dict& aDict) {
    auto names = std::make_shared<List>();
    for (const auto& [name, entry] : aDict) names->push_back(DicEntry::Make(name));
    return names;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    const std::string text(reinterpret_cast<const char*>(aData), aSize);
    Dict read;
    try {
        TextLoader::LoadText(text, read);
    } catch (const DataError&) {
    }
    std::string written;
    try {
        written = TextLoader::SaveText(read, AllNames(read).get());
    } catch (const DataError&) {
        return 0;  // refused: it would not read back as it is
    }
    Dict again;
    TextLoader::LoadText(written, again);  // what the writer wrote always reads
    if (TextLoader::SaveText(again, AllNames(again).get()) != written) __builtin_trap();
    return 0;
}
