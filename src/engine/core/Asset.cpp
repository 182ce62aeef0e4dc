/*
 * Keeps one entry per path, holding a template builder, an asset factory or a finished asset.
 * Instantiate runs the builder on each call, while Load runs a factory once it is needed and keeps
 * the result in the entry.
 */
#include "engine/core/Asset.h"

#include "engine/core/Engine.h"

namespace wk {

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its entry, including any asset cached there.
    entries_[path] = Entry{AssetKind::Template, std::move(builder), nullptr, nullptr};
}

void Resources::RegisterAsset(const std::string& path, AssetKind kind, AssetFactory factory) {
    entries_[path] = Entry{kind, nullptr, std::move(factory), nullptr};
}

void Resources::RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset) {
    AssetKind kind = asset->Kind();
    entries_[path] = Entry{kind, nullptr, nullptr, std::move(asset)};
}

bool Resources::Has(const std::string& path) const { return entries_.count(path) > 0; }

bool Resources::KindOf(const std::string& path, AssetKind& kind) const {
    auto it = entries_.find(path);
    if (it == entries_.end()) return false;
    kind = it->second.kind;
    return true;
}

Object* Resources::Instantiate(Engine& engine, const std::string& path) const {
    auto it = entries_.find(path);
    if (it == entries_.end() || it->second.kind != AssetKind::Template) return nullptr;
    Object* o = it->second.builder(engine);
    if (!o) return nullptr;
    o->templatePath_ = path;
    // Wakes only the new object and its descendants before the caller gets it; Start is left to
    // the engine's next RunStarts.
    engine.FlushPending(o);
    return o;
}

std::shared_ptr<Asset> Resources::Load(const std::string& path, AssetKind kind) const {
    auto it = entries_.find(path);
    if (it == entries_.end() || it->second.kind != kind || kind == AssetKind::Template) return nullptr;
    const Entry& e = it->second;
    if (!e.cached && e.factory) {
        // A factory that returns null leaves the cache empty, so the next Load calls it again.
        e.cached = e.factory();
        // An unnamed asset takes the last part of its path: "Shared/Prefabs/Fade" becomes "Fade".
        if (e.cached && e.cached->name.empty()) {
            auto slash = path.rfind('/');
            e.cached->name = slash == std::string::npos ? path : path.substr(slash + 1);
        }
    }
    return e.cached;
}

std::vector<std::string> Resources::Paths() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : entries_) out.push_back(k);
    return out;
}

void Resources::Clear() { entries_.clear(); }

}  // namespace wk
