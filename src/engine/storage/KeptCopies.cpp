/*
 * Keeps numbered copies of data beside a base path, with the folder itself as the record: the
 * numbers are read from the file names on each call. Keep writes the given bytes unless a copy
 * already holds them, while MoveAside renames a file without comparing contents. Both ask NextPath
 * for a free name, then prune old copies and report the change to Platform.
 */
#include "engine/storage/KeptCopies.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/Platform.h"

namespace wk {
namespace fs = std::filesystem;

namespace {
// The copies of aLabel beside aBase with their numbers, oldest first.
std::vector<std::pair<long, fs::path>> Numbered(const std::string& aBase, const std::string& aLabel) {
    std::vector<std::pair<long, fs::path>> out;
    const fs::path base(aBase);
    const std::string prefix = base.filename().string() + "." + aLabel + "-";
    std::error_code ec;
    for (fs::directory_iterator it(base.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most, so that std::stol cannot overflow and throw even where long has 32
        // bits.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        out.emplace_back(std::stol(digits), it->path());
    }
    // Pairs sort by number first, so copy 10 comes after copy 9, which sorting by name would not
    // give.
    std::sort(out.begin(), out.end());
    return out;
}

bool SameContents(const fs::path& aFile, const std::string& aContents) {
    std::error_code ec;
    // Comparing sizes first avoids reading files that cannot match.
    if (fs::file_size(aFile, ec) != aContents.size() || ec) return false;
    std::ifstream in(aFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) == aContents;
}
}  // namespace

std::vector<std::string> KeptCopies::List(const std::string& aBase, const std::string& aLabel) {
    std::vector<std::string> out;
    for (auto& [n, path] : Numbered(aBase, aLabel)) out.push_back(path.string());
    return out;
}

std::string KeptCopies::NextPath(const std::string& aBase, const std::string& aLabel) {
    const auto copies = Numbered(aBase, aLabel);
    // One above the highest number, so gaps are not refilled: copies 3, 4 and 7 lead to 8.
    const long next = copies.empty() ? 1 : copies.back().first + 1;
    return aBase + "." + aLabel + "-" + std::to_string(next);
}

void KeptCopies::Prune(const std::string& aBase, const std::string& aLabel) {
    auto copies = Numbered(aBase, aLabel);
    std::error_code ec;
    // With 7 copies the first two go. The sum avoids size() - kKeep, which would wrap around with
    // fewer than kKeep copies.
    for (size_t i = 0; i + kKeep < copies.size(); ++i) fs::remove(copies[i].second, ec);
}

std::string KeptCopies::Keep(const std::string& aBase, const std::string& aLabel, const std::string& aContents) {
    for (auto& [n, path] : Numbered(aBase, aLabel))
        if (SameContents(path, aContents)) return path.string();
    std::error_code ec;
    fs::create_directories(fs::path(aBase).parent_path(), ec);
    const std::string path = NextPath(aBase, aLabel);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(aContents.data(), static_cast<std::streamsize>(aContents.size()));
        // Flushing before the test brings out errors of bytes still buffered; a partial copy is
        // removed.
        if (!out.flush()) {
            fs::remove(path, ec);
            return "";
        }
    }
    Prune(aBase, aLabel);
    Platform::StoredFilesChanged();
    return path;
}

std::string KeptCopies::MoveAside(const std::string& aBase, const std::string& aLabel, const std::string& aFile) {
    const std::string path = NextPath(aBase, aLabel);
    std::error_code ec;
    fs::rename(aFile, path, ec);
    if (ec) return "";
    Prune(aBase, aLabel);
    Platform::StoredFilesChanged();
    return path;
}

}  // namespace wk
