#pragma once
// Resources by path ("Cars/" + name, "Textures/Flakes2", "Localization/Text/Menu"). Content code
// registers what it builds in code; files under the assets folder are found by path too. A path
// with nothing behind it gives null, never an exception.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/resources/AudioClip.h"
#include "engine/resources/Material.h"
#include "engine/resources/Model.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture.h"

namespace smk {

class Engine;
class Log;

class Resources {
public:
    Resources(Log& log, std::string assetsRoot);

    // The engine's resources, created on first use (assets folder from SetDefaultAssetsRoot).
    static Resources& Of(Engine& engine);

    const std::string& assetsRoot() const { return root_; }
    void SetAssetsRoot(std::string root) { root_ = std::move(root); }

    void RegisterTemplate(const std::string& path, Template::Builder builder);
    void RegisterText(const std::string& path, std::string text);
    void RegisterTexture(const std::string& path, std::function<std::shared_ptr<Texture>()> make);
    void RegisterCube(const std::string& path, std::function<std::shared_ptr<CubeTexture>()> make);
    void RegisterAudioClip(const std::string& path, std::function<std::shared_ptr<AudioClip>()> make);
    void RegisterMaterial(const std::string& path, std::function<std::shared_ptr<Material>()> make);
    // Any other data asset (the catalogue, for one), made on first load.
    template <class T>
    void RegisterData(const std::string& path, std::function<std::shared_ptr<T>()> make) {
        data_[Key(path, typeid(T))] = Entry{[m = std::move(make)]() -> std::shared_ptr<void> { return m(); }, nullptr};
    }

    std::shared_ptr<Template> LoadTemplate(const std::string& path);
    // Every template registered under the folder (paths starting "Cars/"), in path order.
    std::vector<std::shared_ptr<Template>> LoadTemplatesIn(const std::string& folder);
    // Registered text, or "<assets>/<path>.txt" (also .json).
    std::shared_ptr<TextAsset> LoadText(const std::string& path);
    // Registered texture, or "<assets>/<path>.png".
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    std::shared_ptr<CubeTexture> LoadCube(const std::string& path);
    // Registered clip, or "<assets>/<path>.ogg".
    std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
    std::shared_ptr<Material> LoadMaterial(const std::string& path);
    // "<assets>/<path>.glb" (a glTF binary), read once and kept; null when missing or malformed.
    std::shared_ptr<Model> LoadModel(const std::string& path);
    template <class T>
    std::shared_ptr<T> LoadData(const std::string& path) {
        return std::static_pointer_cast<T>(LoadEntry(data_, Key(path, typeid(T))));
    }

    bool Exists(const std::string& path) const;
    // Drops cached resources that nothing else holds; returns how many were dropped.
    int UnloadUnusedAssets();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> cached;
    };
    using Table = std::map<std::string, Entry>;
    static std::string Key(const std::string& path, const std::type_info& t) { return std::string(t.name()) + "|" + path; }
    std::shared_ptr<void> LoadEntry(Table& table, const std::string& key);
    std::string FilePath(const std::string& path, const char* extension) const;
    static bool SafePath(const std::string& path);

    Log& log_;
    std::string root_;
    Table templates_, texts_, textures_, cubes_, clips_, materials_, models_, data_;
};

}  // namespace smk
