#pragma once
// The interface's text table: texts by key, one table per language, and the
// current language. A key the current language lacks reads as the key
// itself. An engine service: engine.Get<Localization>().
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace wk {

class Localization : public Service {
public:
    void Set(const std::string& language, const std::string& key, const std::string& text);
    // Another name under which a language's table is found ("English" for "English (US)").
    void AddAlias(const std::string& alias, const std::string& language);
    bool HasLanguage(const std::string& language) const;
    std::vector<std::string> Languages() const;

    // Unknown languages are logged and still selected (every key then reads as itself).
    void SetLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    // Bumped whenever the language or a text changes; Localize components follow it.
    int version() const { return version_; }

    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const;
    void Clear();

    // The engine's table, added to it on first use.
    static Localization& Of(Engine& engine);

private:
    const std::map<std::string, std::string>* Table() const;

    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::map<std::string, std::string> aliases_;
    std::string language_;
    int version_ = 0;
};

}  // namespace wk
