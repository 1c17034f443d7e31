#pragma once
// Where the saved state lives: the player's data folder ($XDG_DATA_HOME, else ~/.local/share) under
// "smokeline/save.db", and its key file beside it ("save.key").
#include <filesystem>
#include <string_view>

namespace smk {

inline constexpr std::string_view kStoreInMemory = ":memory:";
inline constexpr std::string_view kStoreFolderName = "smokeline";
inline constexpr std::string_view kStoreFileName = "save.db";
inline constexpr std::string_view kStoreKeyExtension = ".key";

// The store path for the given environment values (either may be null or empty); creates nothing.
std::filesystem::path StorePathFor(const char* xdgDataHome, const char* home);
// The store path for this process's environment. Creates its folders; a folder that cannot be created is
// left to the store, which reports it when it opens.
std::filesystem::path DefaultStorePath();
// The key file of a store file: the same name with the extension ".key" (save.db -> save.key).
std::filesystem::path KeyFilePathFor(const std::filesystem::path& storeFile);

}  // namespace smk
