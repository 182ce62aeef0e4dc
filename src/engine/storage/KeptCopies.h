#pragma once
// Copies of stored data that could not be used, kept as files beside the
// store ("<base>.<label>-<n>", n counting up), so that nothing is thrown
// away unseen. Only the newest kKeep of each label stay, and a content is
// kept once: keeping the same bytes again returns the existing copy.
#include <string>
#include <vector>

namespace wk {

class KeptCopies {
public:
    static constexpr int kKeep = 5;

    // Writes aContents as a new copy; returns its path ("" when it could not be written).
    static std::string Keep(const std::string& aBase, const std::string& aLabel, const std::string& aContents);
    // Moves aFile itself aside as a new copy; returns its path ("" when it could not be moved).
    static std::string MoveAside(const std::string& aBase, const std::string& aLabel, const std::string& aFile);
    // The kept copies of a label, oldest first.
    static std::vector<std::string> List(const std::string& aBase, const std::string& aLabel);

private:
    static std::string NextPath(const std::string& aBase, const std::string& aLabel);
    static void Prune(const std::string& aBase, const std::string& aLabel);
};

}  // namespace wk
