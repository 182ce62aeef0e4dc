/*
 * Looks texts up by language and then key, resolving the current language's name on each lookup
 * rather than when it is chosen. Get() and Has() both go through Table(), so texts and aliases
 * added after SetLanguage() still take effect. Changes raise version_, which tells holders of old
 * text to read again.
 */
#include "engine/ui/Localization.h"

#include "engine/core/Log.h"

namespace wk {

void Localization::Set(const std::string& language, const std::string& key, const std::string& text) {
    tables_[language][key] = text;
    ++version_;
}

void Localization::AddAlias(const std::string& alias, const std::string& language) {
    aliases_[alias] = language;
    ++version_;
}

bool Localization::HasLanguage(const std::string& language) const {
    return tables_.count(language) > 0 || aliases_.count(language) > 0;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (const auto& [name, table] : tables_) out.push_back(name);
    return out;
}

void Localization::SetLanguage(const std::string& language) {
    if (!HasLanguage(language)) Log::Warning("Localization: no texts for the language " + language);
    language_ = language;
    ++version_;
}

// An alias is followed one step only and wins over a table of the same name. The pointer refers
// into tables_ and is null when the language has no texts.
const std::map<std::string, std::string>* Localization::Table() const {
    std::string name = language_;
    if (auto a = aliases_.find(name); a != aliases_.end()) name = a->second;
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

std::string Localization::Get(const std::string& key) const {
    if (const auto* t = Table())
        if (auto it = t->find(key); it != t->end()) return it->second;
    return key;
}

bool Localization::Has(const std::string& key) const {
    const auto* t = Table();
    return t && t->count(key) > 0;
}

// language_ stays selected, so refilled tables serve it at once.
void Localization::Clear() {
    tables_.clear();
    aliases_.clear();
    ++version_;
}

Localization& Localization::Of(Engine& engine) {
    if (auto* l = engine.Get<Localization>()) return *l;
    return engine.AddService<Localization>();
}

}  // namespace wk
