#pragma once
// Shared assets (materials, textures, clips, texts) and object templates,
// registered under resource paths such as "BundleAssets/Shared/Prefabs/Fade".
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wk {

class Object;
class Engine;

enum class AssetKind { Template, Material, Texture, AudioClip, PhysicsMaterial, Text, Mesh, Other };

class Asset {
public:
    virtual ~Asset() = default;
    virtual AssetKind Kind() const = 0;
    std::string name;
};

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string t) : text(std::move(t)) {}
    AssetKind Kind() const override { return AssetKind::Text; }
    std::string text;
};

using TemplateBuilder = std::function<Object*(Engine&)>;
using AssetFactory = std::function<std::shared_ptr<Asset>()>;

// Registry of what can be loaded by path. Templates build a fresh instance
// on every call; other assets are made once, on first use, and shared.
class Resources {
public:
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    void RegisterAsset(const std::string& path, AssetKind kind, AssetFactory factory);
    void RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset);

    bool Has(const std::string& path) const;
    // The kind registered under the path, if any.
    bool KindOf(const std::string& path, AssetKind& kind) const;
    // A new instance of the template, awake; nullptr when absent.
    Object* Instantiate(Engine& engine, const std::string& path) const;
    // The asset if it is registered with that kind; nullptr otherwise.
    std::shared_ptr<Asset> Load(const std::string& path, AssetKind kind) const;
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, AssetKind kind) const {
        return std::dynamic_pointer_cast<T>(Load(path, kind));
    }
    std::vector<std::string> Paths() const;
    void Clear();

private:
    struct Entry {
        AssetKind kind;
        TemplateBuilder builder;
        AssetFactory factory;
        mutable std::shared_ptr<Asset> cached;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace wk
