// wildkart-sim: the headless harness. Runs the same engine and content as
// the game, driven by sub-commands (see Command.h).
#include <cstdio>

#include "sim/Command.h"

namespace wk::sim {

std::map<std::string, CommandInfo>& Commands() {
    static std::map<std::string, CommandInfo> commands;
    return commands;
}

std::string Option(const Args& args, const std::string& name, const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return fallback;
}

bool Flag(const Args& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name) return true;
    return false;
}

}  // namespace wk::sim

int main(int argc, char** argv) {
    using namespace wk::sim;
    if (argc < 2 || !Commands().count(argv[1])) {
        std::fprintf(stderr, "usage: wildkart-sim COMMAND [options]\n");
        for (const auto& [name, info] : Commands()) std::fprintf(stderr, "  %-12s %s\n", name.c_str(), info.help.c_str());
        return argc < 2 ? 2 : 1;
    }
    Args args(argv + 2, argv + argc);
    return Commands()[argv[1]].run(args);
}
