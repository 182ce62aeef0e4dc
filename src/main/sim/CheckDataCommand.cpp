// wildkart-sim check-data FILE: reads a data text and prints its tree as
// JSON (keys in file order), or the reader's message naming file and line.
// Bytes that are not UTF-8 print as U+FFFD.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/Data.h"
#include "game/data/DataJson.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

int RunCheckData(const Args& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: wildkart-sim check-data FILE\n");
        return 2;
    }
    const std::string& path = args[0];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    game::Dict dict;
    try {
        game::LoadNamedText(text.str(), dict, path);
    } catch (const game::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s\n", game::DictToOrderedJson(dict).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
}

Registration reg("check-data", "read a data text and print its tree as JSON, or its error", RunCheckData);

}  // namespace
}  // namespace wk::sim
