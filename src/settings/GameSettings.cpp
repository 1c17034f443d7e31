/*
 * Builds one JSON tree from several files and answers lookups in it by dotted path. Load decides
 * which files count and in what order, LoadFiles skips the absent ones, and MergeFile parses each
 * remaining file and lays it over the tree. The getters all go through Find and fall back when the
 * value is absent or of another type. Copies of a GameSettings share the tree until one of them
 * changes it, so each change to a tree that may be shared clones it first.
 */
#include "settings/GameSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Utf8.h"

namespace smk {

namespace {
using Json = nlohmann::json;
constexpr char kPathSeparator = '.';

// "menu.storePageUrl" gives "menu" and "storePageUrl". Empty parts are kept: an empty path gives
// one empty part, which Find then looks up as a key.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find(kPathSeparator, start);
        const size_t end = dot == std::string_view::npos ? path.size() : dot;
        parts.emplace_back(path.substr(start, end - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// Objects merge key by key, so a player's file may name a single value of a section.
void MergeInto(Json& base, const Json& over) {
    // Anything but two objects is replaced whole, arrays included. {"menu":{"a":1,"b":2}} under
    // {"menu":{"b":3}} becomes {"menu":{"a":1,"b":3}}.
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto mine = base.find(it.key());
        if (mine != base.end() && mine->is_object() && it->is_object()) {
            MergeInto(*mine, *it);
        } else {
            base[it.key()] = *it;
        }
    }
}

// A byte that is not UTF-8 (a hand edit in another encoding, a damaged disk) would make the JSON
// reader refuse the whole file; it reads as U+FFFD instead, so the file's other values still count.
std::optional<Json> ParseObject(std::string_view raw, std::string& error) {
    const std::string text = Utf8::Sanitized(raw);
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "it is not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "it does not hold a JSON object";
        return std::nullopt;
    }
    return j;
}
}  // namespace

// Starts as an empty object rather than null, so lookups and merges have a tree to work on from
// the start.
GameSettings::GameSettings() : values_(std::make_shared<Json>(Json::object())) {}

GameSettings GameSettings::Load(const std::filesystem::path& assetsRoot,
                                const std::optional<std::filesystem::path>& overridePath, Log& log) {
    std::vector<std::filesystem::path> files{assetsRoot / kFileName};
    if (auto user = UserSettingsPath(); !user.empty()) files.push_back(user);
    // The player's own file is left out of this list because having none is normal and deserves no
    // warning.
    std::vector<std::filesystem::path> required{files.front()};
    if (overridePath) {
        files.push_back(*overridePath);
        required.push_back(*overridePath);
    }
    return LoadFiles(files, log, required);
}

GameSettings GameSettings::LoadFiles(const std::vector<std::filesystem::path>& files, Log& log,
                                     const std::vector<std::filesystem::path>& required) {
    GameSettings s;
    for (const auto& file : files) {
        // With an error code the check does not throw; a path that cannot be examined counts as
        // missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            for (const auto& r : required)
                if (r == file) log.Warning("Settings file not found: " + file.string());
            continue;
        }
        s.MergeFile(file, log);
    }
    return s;
}

GameSettings GameSettings::FromJsonText(std::string_view text, Log& log) {
    GameSettings s;
    std::string error;
    if (auto j = ParseObject(text, error)) {
        *s.values_ = std::move(*j);
    } else {
        log.Warning("Settings text not used: " + error);
    }
    return s;
}

std::filesystem::path GameSettings::UserSettingsPath() {
    // A variable that is set but empty is treated like one that is unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / kUserFolder / kFileName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / kUserFolder / kFileName;
    return {};
}

GameSettings& GameSettings::Of(Engine& engine) {
    if (auto* s = engine.services().Get<GameSettings>()) return *s;
    // Reached only while no settings service exists. Storing the result below makes later calls
    // return the same object, so a change made through one reference is seen by the others.
    const std::string& root = Resources::Of(engine).assetsRoot();
    auto s = std::make_shared<GameSettings>(Load(root.empty() ? "." : root, std::nullopt, engine.log()));
    engine.services().Set<GameSettings>(s);
    return *s;
}

bool GameSettings::MergeFile(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // This text is kept only when the stream failed; ParseObject overwrites it when the parsing
    // fails.
    std::string error = "it could not be read";
    std::optional<Json> j = in ? ParseObject(text.str(), error) : std::nullopt;
    if (!j) {
        log.Warning("Settings file " + file.string() + " not used: " + error);
        return false;
    }
    // Checked on the raw bytes, since ParseObject worked on a repaired copy. The file is still
    // merged.
    if (!Utf8::IsValid(text.str()))
        log.Warning("Settings file " + file.string() + " holds bytes that are not UTF-8; they read as U+FFFD");
    // Another GameSettings may hold the same tree; without its own copy, this merge would change
    // that one's values too. It comes after parsing, so a rejected file leaves both the tree and
    // `sources_` as they were.
    if (values_.use_count() > 1) values_ = std::make_shared<Json>(*values_);
    MergeInto(*values_, *j);
    sources_.push_back(file);
    log.Info("Settings read from " + file.string());
    return true;
}

// The result points into the tree, so it must not be kept across a merge or a SetString. Null
// means a key was absent or the path went on below something that is not an object.
const Json* GameSettings::Find(std::string_view path) const {
    const Json* node = values_.get();
    for (const std::string& part : SplitPath(path)) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// True for whole sections and for an explicit JSON null as well, where the getters would still
// give their fallback.
bool GameSettings::Has(std::string_view path) const { return Find(path) != nullptr; }

std::string GameSettings::GetString(std::string_view path, std::string_view fallback) const {
    const Json* v = Find(path);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

double GameSettings::GetNumber(std::string_view path, double fallback) const {
    const Json* v = Find(path);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool GameSettings::GetBool(std::string_view path, bool fallback) const {
    const Json* v = Find(path);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

void GameSettings::SetString(std::string_view path, std::string_view value) {
    if (values_.use_count() > 1) values_ = std::make_shared<Json>(*values_);
    Json* node = values_.get();
    for (const std::string& part : SplitPath(path)) {
        // A plain value in the way is dropped: with "menu" holding 5, setting "menu.a" to "x"
        // leaves {"menu":{"a":"x"}}. A key just created below is null and becomes an object here
        // on the next step.
        if (!node->is_object()) *node = Json::object();
        node = &(*node)[part];
    }
    *node = std::string(value);
}

}  // namespace smk
