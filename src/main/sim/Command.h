#pragma once
// Sub-commands of wildkart-sim register themselves by name:
//
//   static wk::sim::Registration reg("boot", "boot to the menu headless", RunBoot);
#include <map>
#include <string>
#include <vector>

namespace wk::sim {

using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args);

struct CommandInfo {
    std::string help;
    CommandFn run;
};

std::map<std::string, CommandInfo>& Commands();

struct Registration {
    Registration(const std::string& name, const std::string& help, CommandFn fn) { Commands()[name] = {help, fn}; }
};

// "--name value" lookups over the arguments after the command name.
std::string Option(const Args& args, const std::string& name, const std::string& fallback = "");
bool Flag(const Args& args, const std::string& name);

}  // namespace wk::sim
