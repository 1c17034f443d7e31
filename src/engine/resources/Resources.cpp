/*
 * Keeps one table per kind of resource, from a path to an entry holding a maker function, a cached
 * object or both. Registering replaces the entry at that path; loading goes through LoadEntry,
 * which runs the maker when nothing is cached and keeps its result. Text, textures, clips and
 * models fall back to a file under the assets root when the table gives nothing, and a file that
 * was read is stored as an entry without a maker. UnloadUnusedAssets uses that difference to
 * choose between emptying an entry and removing it.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace smk {

namespace {
// Binary mode keeps the bytes as they are, line endings included. An empty file gives an asset
// with empty text; null means the file could not be opened.
std::shared_ptr<TextAsset> ReadTextFile(const std::string& name, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    return std::make_shared<TextAsset>(TextAsset{name, ss.str()});
}
}  // namespace

Resources::Resources(Log& log, std::string assetsRoot) : log_(log), root_(std::move(assetsRoot)) {}

// The instance made here has an empty root, so FilePath finds no files until SetAssetsRoot is
// called.
Resources& Resources::Of(Engine& engine) {
    if (auto* r = engine.services().Get<Resources>()) return *r;
    auto r = std::make_shared<Resources>(engine.log(), std::string());
    engine.services().Set<Resources>(r);
    return *r;
}

// The maker holds the template itself, so a cached one has a use count of at least two and
// UnloadUnusedAssets leaves it in place. Registered text works the same way.
void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
    auto tpl = std::make_shared<Template>(path, std::move(builder));
    templates_[path] = Entry{[tpl]() -> std::shared_ptr<void> { return tpl; }, nullptr};
}

void Resources::RegisterText(const std::string& path, std::string text) {
    auto asset = std::make_shared<TextAsset>(TextAsset{path, std::move(text)});
    texts_[path] = Entry{[asset]() -> std::shared_ptr<void> { return asset; }, nullptr};
}

// The maker runs on the first load, not here. The table stores untyped pointers that LoadTexture
// casts back without a check, so nothing but a Texture may go into this table; the other tables
// follow the same rule.
void Resources::RegisterTexture(const std::string& path, std::function<std::shared_ptr<Texture>()> make) {
    textures_[path] = Entry{[m = std::move(make)]() -> std::shared_ptr<void> { return m(); }, nullptr};
}
void Resources::RegisterCube(const std::string& path, std::function<std::shared_ptr<CubeTexture>()> make) {
    cubes_[path] = Entry{[m = std::move(make)]() -> std::shared_ptr<void> { return m(); }, nullptr};
}
void Resources::RegisterAudioClip(const std::string& path, std::function<std::shared_ptr<AudioClip>()> make) {
    clips_[path] = Entry{[m = std::move(make)]() -> std::shared_ptr<void> { return m(); }, nullptr};
}
void Resources::RegisterMaterial(const std::string& path, std::function<std::shared_ptr<Material>()> make) {
    materials_[path] = Entry{[m = std::move(make)]() -> std::shared_ptr<void> { return m(); }, nullptr};
}

// A maker that returns null leaves the entry uncached, so it is called again on the next load.
std::shared_ptr<void> Resources::LoadEntry(Table& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return nullptr;
    if (!it->second.cached && it->second.make) it->second.cached = it->second.make();
    return it->second.cached;
}

bool Resources::SafePath(const std::string& path) {
    // Resource paths are relative names; nothing may climb out of the assets folder.
    if (path.empty() || path.front() == '/') return false;
    // This tests characters, not path parts, so a name like "a..b" is refused too.
    return path.find("..") == std::string::npos && path.find('\0') == std::string::npos;
}

// An empty result means no such file. Root "assets", path "Textures/Flakes2" and ".png" give
// "assets/Textures/Flakes2.png". The error code overload makes a file system error count as not
// found instead of throwing.
std::string Resources::FilePath(const std::string& path, const char* extension) const {
    if (root_.empty() || !SafePath(path)) return {};
    std::string file = root_ + "/" + path + extension;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

std::shared_ptr<Template> Resources::LoadTemplate(const std::string& path) {
    return std::static_pointer_cast<Template>(LoadEntry(templates_, path));
}

// The map is sorted, so all paths with the prefix sit together from lower_bound on, and the loop
// can stop at the first mismatch. The prefix is plain text: "Cars" would also match "Cars2/A", so
// keep the closing slash.
std::vector<std::shared_ptr<Template>> Resources::LoadTemplatesIn(const std::string& folder) {
    std::vector<std::shared_ptr<Template>> out;
    if (folder.empty()) return out;
    for (auto it = templates_.lower_bound(folder); it != templates_.end() && it->first.starts_with(folder); ++it) {
        if (auto t = LoadEntry(templates_, it->first)) out.push_back(std::static_pointer_cast<Template>(t));
    }
    return out;
}

// Registered text wins over a file, and .txt over .json. A miss is not remembered, so a file added
// later is found.
std::shared_ptr<TextAsset> Resources::LoadText(const std::string& path) {
    if (auto t = LoadEntry(texts_, path)) return std::static_pointer_cast<TextAsset>(t);
    for (const char* ext : {".txt", ".json"}) {
        std::string file = FilePath(path, ext);
        if (file.empty()) continue;
        auto asset = ReadTextFile(path, file);
        if (!asset) continue;
        texts_[path] = Entry{nullptr, asset};
        return asset;
    }
    return nullptr;
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
    if (auto t = LoadEntry(textures_, path)) return std::static_pointer_cast<Texture>(t);
    std::string file = FilePath(path, ".png");
    if (file.empty()) return nullptr;
    auto tex = Texture::LoadFile(file);
    if (!tex) {
        log_.Warning("Texture file could not be read: " + file);
        return nullptr;
    }
    // LoadFile named the texture after its file on disk; here it takes the resource path.
    tex->SetName(path);
    // Nothing in the game reads a file's picture back; only the renderer uploads it.
    tex->SetDrawOnly(true);
    textures_[path] = Entry{nullptr, tex};
    return tex;
}

std::shared_ptr<CubeTexture> Resources::LoadCube(const std::string& path) {
    return std::static_pointer_cast<CubeTexture>(LoadEntry(cubes_, path));
}

// A failed read is not cached, so each later load tries the file and warns again.
std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
    if (auto c = LoadEntry(clips_, path)) return std::static_pointer_cast<AudioClip>(c);
    std::string file = FilePath(path, ".ogg");
    if (file.empty()) return nullptr;
    auto clip = AudioClip::LoadOggAuto(file);
    if (!clip) {
        log_.Warning("Sound file could not be read: " + file);
        return nullptr;
    }
    clips_[path] = Entry{nullptr, clip};
    return clip;
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    return std::static_pointer_cast<Material>(LoadEntry(materials_, path));
}

std::shared_ptr<Model> Resources::LoadModel(const std::string& path) {
    if (auto m = LoadEntry(models_, path)) return std::static_pointer_cast<Model>(m);
    std::string file = FilePath(path, ".glb");
    if (file.empty()) return nullptr;
    std::string error;
    auto model = Model::LoadGlb(file, error);
    if (!model) {
        log_.Warning("Model file could not be read: " + file + ": " + error);
        return nullptr;
    }
    model->name = path;
    models_[path] = Entry{nullptr, model};
    return model;
}

// An entry counts without its maker being run, so true does not promise that a load gives an
// object. Data assets, keyed by type and path, are not looked at.
bool Resources::Exists(const std::string& path) const {
    if (templates_.count(path) || texts_.count(path) || textures_.count(path) || cubes_.count(path) ||
        clips_.count(path) || materials_.count(path) || models_.count(path))
        return true;
    for (const char* ext : {".txt", ".json", ".png", ".ogg", ".glb"})
        if (!FilePath(path, ext).empty()) return true;
    return false;
}

int Resources::UnloadUnusedAssets() {
    int dropped = 0;
    for (Table* t : {&templates_, &texts_, &textures_, &cubes_, &clips_, &materials_, &models_, &data_}) {
        for (auto it = t->begin(); it != t->end();) {
            Entry& e = it->second;
            // A count of one means that just this table holds the object. The tables are walked
            // once, so a resource held by an entry that is dropped later in the walk goes at the
            // next call.
            if (e.cached && e.cached.use_count() == 1) {
                ++dropped;
                if (e.make) {
                    e.cached.reset();  // made again on the next load
                } else {
                    // An entry left with neither maker nor object would still make Exists answer
                    // true. erase returns the next entry, hence the continue past ++it.
                    it = t->erase(it);  // read from a file: read again on the next load
                    continue;
                }
            }
            ++it;
        }
    }
    return dropped;
}

}  // namespace smk
