#pragma once
// The build's configuration: addresses the game talks to and other values that are not the
// player's progress (those live in the saved state). Read in layers, each later one overriding the
// values it names:
//   1. the shipped defaults, <assets>/settings.json;
//   2. the player's own copy, $XDG_CONFIG_HOME/smokeline/settings.json (~/.config when unset);
//   3. a file given on the command line with --settings PATH.
// A file that is missing is skipped; one that cannot be parsed is reported and skipped, so the
// game always starts with at least the shipped defaults. Values are looked up by a dotted path
// ("menu.connectivityTestUrl"). Values are never written to the log: some of them are secrets.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace smk {

class Engine;
class Log;

class GameSettings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kUserFolder = "smokeline";

    // ---- the menu's addresses ----
    // Fetched once per menu visit: it succeeds exactly when the device is online.
    static constexpr std::string_view kConnectivityTestUrl = "menu.connectivityTestUrl";
    static constexpr std::string_view kStorePageUrl = "menu.storePageUrl";
    static constexpr std::string_view kSocialPageUrl = "menu.socialPageUrl";
    static constexpr std::string_view kProjectPageUrl = "menu.projectPageUrl";

    GameSettings();

    // The three layers for a game whose assets are in `assetsRoot`; `overridePath` is the value
    // of --settings when it was given.
    static GameSettings Load(const std::filesystem::path& assetsRoot,
                             const std::optional<std::filesystem::path>& overridePath, Log& log);
    // The given files in order, each overriding the ones before; missing ones are skipped.
    // `required` files that are missing are reported too.
    static GameSettings LoadFiles(const std::vector<std::filesystem::path>& files, Log& log,
                                  const std::vector<std::filesystem::path>& required = {});
    // From a JSON text (tests, built-in defaults). An unreadable text gives empty settings.
    static GameSettings FromJsonText(std::string_view text, Log& log);
    // Where the player's copy lives: $XDG_CONFIG_HOME/smokeline/settings.json, else
    // $HOME/.config/smokeline/settings.json; empty when neither variable is set.
    static std::filesystem::path UserSettingsPath();

    // The engine's settings: the ones provided as a service, else loaded on first use from the
    // resources' assets folder and the player's copy, and kept as the service.
    static GameSettings& Of(Engine& engine);

    bool Has(std::string_view path) const;
    // The value at `path` when it is a string, else the fallback.
    std::string GetString(std::string_view path, std::string_view fallback = {}) const;
    // The value at `path` when it is a number, else the fallback.
    double GetNumber(std::string_view path, double fallback) const;
    bool GetBool(std::string_view path, bool fallback) const;

    // Sets a string value (tests; the developer tools). Creates the objects on the way.
    void SetString(std::string_view path, std::string_view value);
    // The files that were read, in order.
    const std::vector<std::filesystem::path>& sources() const { return sources_; }

private:
    // Merges one file's values over the current ones; false (and a log line) when unreadable.
    bool MergeFile(const std::filesystem::path& file, Log& log);
    const nlohmann::json* Find(std::string_view path) const;

    std::shared_ptr<nlohmann::json> values_;
    std::vector<std::filesystem::path> sources_;
};

}  // namespace smk
