/*
 * Builds a tree of interface objects from a text file of named sets, where each entry pairs an
 * object path with its settings. Build parses the text, chooses the set and hands it to a Builder,
 * which walks the entries in order, creates each object under its parent and applies its keys. An
 * entry may use another set as a template, which is then built below that object with its
 * arguments filled in. Errors are thrown as DataError, and a tree that fails partway is removed.
 */
#include "game/ui/UiLayout.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/data/Data.h"
#include "game/data/TextLoader.h"
#include "game/ui/LayoutLines.h"
#include "game/ui/UiLayoutKeys.h"

namespace wk::game {

namespace {

// Stops a set that uses itself, directly or through others, from recursing without end.
constexpr int kMaxTemplateDepth = 8;
// Sets used inside each other multiply their entries: a layout sets up at
// most this many objects in all.
constexpr int kMaxEntries = 10000;

std::string StemOf(const std::string& aPath) {
    size_t slash = aPath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? aPath : aPath.substr(slash + 1);
    // Cuts at the first dot of the file name, so ui/Results.layout.txt gives Results.
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Substitute(std::string aText, const std::vector<std::string>& anArgs) {
    for (size_t i = 0; i < anArgs.size(); ++i) {
        const std::string mark = std::string("{").append(std::to_string(i)).append("}");
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // cannot loop forever. With the argument 3, Track{0}Button becomes Track3Button.
        for (size_t at = aText.find(mark); at != std::string::npos; at = aText.find(mark, at + anArgs[i].size()))
            aText.replace(at, mark.size(), anArgs[i]);
    }
    return aText;
}

// A deep copy of an entry with the arguments put into its texts.
DicEntryPtr WithArgs(const DicEntryPtr& anEntry, const std::vector<std::string>& anArgs) {
    switch (anEntry->type) {
        // Parsed again after the replacement, so the kind of value is decided with the arguments
        // in place.
        case DicEntry::EntryType::STRING: return ParseBaseValue(Substitute(anEntry->s(), anArgs));
        case DicEntry::EntryType::DICT: {
            auto d = std::make_shared<Dict>();
            // Arguments go into the values only; the keys stay as written.
            for (const auto& [k, v] : *anEntry->d()) d->Set(k, WithArgs(v, anArgs));
            return DicEntry::Make(d);
        }
        case DicEntry::EntryType::LIST: {
            auto l = std::make_shared<List>();
            for (const auto& v : *anEntry->l()) l->push_back(WithArgs(v, anArgs));
            return DicEntry::Make(l);
        }
        // Other kinds hold no text to replace, so the copy shares the original entry.
        default: return anEntry;
    }
}

// Keeps references to the caller's data and must not outlive it. The known objects and the entry
// count carry over between calls, so each layout needs its own Builder.
class Builder {
public:
    Builder(Engine& anEngine, const Dict& aRoot, const LayoutLines& aLines, const std::string& aFile)
        : pEngine(anEngine), pRoot(aRoot), pLines(aLines), pFile(aFile) {}

    Object* Run(const std::string& aSet, Object* aParent) {
        // Looked up before the root is created, so a missing set throws with nothing to clean up.
        const Dict& set = SetDict(aSet, 0);
        Object* root = pEngine.CreateObject(aSet, aParent);
        root->layer = Layers::Interface;
        pObjects["."] = root;
        try {
            Entries(aSet, set, "", {}, pLines.OfSet(aSet), 0);
        } catch (...) {
            pEngine.DestroyImmediate(root);  // no half-built tree stays behind
            throw;
        }
        return root;
    }

private:
    [[noreturn]] void Fail(int aLine, const std::string& aWhat) const {
        throw DataError(pFile + " line " + std::to_string(aLine) + ": " + aWhat);
    }

    const Dict& SetDict(const std::string& aSet, int aLine) const {
        const DicEntryPtr* e = pRoot.Find(aSet);
        if (!e || (*e)->type != DicEntry::EntryType::DICT) Fail(aLine, "no set " + aSet + " in the file");
        return *(*e)->d();
    }

    // Builds the entries of `aSet`, below `aPrefix`; template entries report
    // the line of the entry that used them (`aUseLine`) when their own is unknown.
    void Entries(const std::string& aSet, const Dict& aDict, const std::string& aPrefix,
                 const std::vector<std::string>& anArgs, int aUseLine, int aDepth) {
        for (const auto& [rawName, rawEntry] : aDict) {
            int line = pLines.Of(aSet, rawName);
            if (line == 0) line = aUseLine;
            // Counts across all nested sets. A set of 100 entries that each use another set of 100
            // comes to 100 + 10000 and is refused.
            if (++pEntries > kMaxEntries)
                Fail(line, "the layout sets up more than " + std::to_string(kMaxEntries) +
                               " objects; are sets used inside each other too often?");
            std::string name = Substitute(rawName, anArgs);
            // Below the prefix Row1, Icon becomes Row1/Icon, while "." stays Row1 and so reaches
            // the existing object.
            std::string path = aPrefix.empty() ? name : (name == "." ? aPrefix : aPrefix + "/" + name);
            if (rawEntry->type != DicEntry::EntryType::DICT)
                Fail(line, path + ": an object needs its settings as [#key:value, #key:value]");
            // Copied only when there are arguments, because the set itself must stay unchanged for
            // its next use.
            DicEntryPtr entry = anArgs.empty() ? rawEntry : WithArgs(rawEntry, anArgs);
            const Dict& keys = *entry->d();
            // A used set's "." sets up the object that used it.
            Object* o = name == "." && !aPrefix.empty() ? pObjects[aPrefix] : ObjectFor(path, line);
            try {
                ApplyLayoutKeys(*o, keys);
            } catch (const DataError& e) {
                // The key code does not know where it is in the file, so its error is thrown again
                // with the line and path added.
                Fail(line, path + ": " + e.what());
            }
            // Runs after the entry's own keys, so the used set finds its parent in place, and its
            // "." entry is applied on top of those keys.
            if (const DicEntryPtr* use = keys.Find("use")) Use(*use, keys, path, line, aDepth);
        }
    }

    void Use(const DicEntryPtr& aUse, const Dict& aKeys, const std::string& aPath, int aLine, int aDepth) {
        if (aUse->type != DicEntry::EntryType::STRING) Fail(aLine, aPath + ": key use needs a set name");
        // The outermost set has depth 0, so eight nested uses pass and a ninth fails.
        if (aDepth >= kMaxTemplateDepth)
            Fail(aLine, aPath + ": sets used inside each other deeper than " + std::to_string(kMaxTemplateDepth));
        std::vector<std::string> args;
        if (const DicEntryPtr* a = aKeys.Find("args")) {
            if ((*a)->type != DicEntry::EntryType::LIST) Fail(aLine, aPath + ": key args needs a list");
            // A nested set sees only this list, not the arguments of the set around it. To hand
            // one on, the list names its mark, which was already replaced when the entry was
            // copied.
            for (const auto& v : *(*a)->l()) args.push_back(v->type == DicEntry::EntryType::STRING ? v->s()
                                                            : v->type == DicEntry::EntryType::INT ? std::to_string(v->i())
                                                                                                  : FormatDataFloat(v->f()));
        }
        const std::string& set = aUse->s();
        Entries(set, SetDict(set, aLine), aPath, args, aLine, aDepth + 1);
    }

    Object* ObjectFor(const std::string& aPath, int aLine) {
        if (aPath == ".") return pObjects["."];
        if (aPath.empty() || aPath.front() == '/' || aPath.back() == '/' || aPath.find("//") != std::string::npos)
            Fail(aLine, "\"" + aPath + "\" is not a path of object names");
        // Checked before anything is created, since a second object would replace the first in the
        // map and take over its later children.
        if (pObjects.count(aPath)) Fail(aLine, aPath + " is defined twice");
        size_t slash = aPath.rfind('/');
        std::string parentPath = slash == std::string::npos ? "." : aPath.substr(0, slash);
        auto parent = pObjects.find(parentPath);
        // Only objects already built are in the map, so a parent must come before its children.
        // Window/Title needs Window, while a plain Title goes under the root.
        if (parent == pObjects.end()) Fail(aLine, aPath + ": its parent " + parentPath + " is not defined above it");
        Object* o = pEngine.CreateObject(aPath.substr(slash == std::string::npos ? 0 : slash + 1), parent->second);
        o->layer = Layers::Interface;
        pObjects[aPath] = o;
        return o;
    }

    Engine& pEngine;
    const Dict& pRoot;
    const LayoutLines& pLines;
    const std::string& pFile;
    // Full path to object, with "." for the root; the objects themselves belong to the engine's
    // tree.
    std::map<std::string, Object*> pObjects;
    int pEntries = 0;
};

}  // namespace

// A set named by the caller is taken as it is. Otherwise the set called like the file is used, and
// failing that the file's only set; with none or several left, the choice is unclear and an error
// is thrown.
Object* UiLayout::Build(Engine& anEngine, const std::string& aText, const std::string& aFileName, Object* aParent,
                        const std::string& aSet) {
    Dict root;
    LoadNamedText(aText, root, aFileName);
    LayoutLines lines(aText);
    std::string set = aSet;
    if (set.empty()) {
        std::string stem = StemOf(aFileName);
        if (root.Contains(stem)) {
            set = stem;
        } else {
            std::vector<std::string> sets;
            for (const auto& [k, v] : root)
                if (v->type == DicEntry::EntryType::DICT) sets.push_back(k);
            if (sets.size() != 1)
                throw DataError(aFileName + ": name the layout to build; the file has no set " + stem + " and " +
                                std::to_string(sets.size()) + " others");
            set = sets.front();
        }
    }
    return Builder(anEngine, root, lines, aFileName).Run(set, aParent);
}

Object* UiLayout::BuildFile(Engine& anEngine, const std::string& aPath, Object* aParent, const std::string& aSet) {
    // Binary mode keeps the bytes as they are, without line-end translation.
    std::ifstream in(aPath, std::ios::binary);
    if (!in) throw DataError(aPath + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // The path also serves as the file name, so it appears in error texts and supplies the default
    // set name.
    return Build(anEngine, text.str(), aPath, aParent, aSet);
}

}  // namespace wk::game
