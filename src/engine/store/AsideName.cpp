/*
 * Builds a timestamped name beside the given file and counts up until it finds one that is not
 * taken; it picks the name but moves and reserves nothing.
 */
#include "engine/store/AsideName.h"

#include <array>
#include <ctime>
#include <string>

namespace smk {

namespace {
constexpr std::size_t kStampChars = 32;
constexpr int kFirstExtraNumber = 2;
}  // namespace

std::filesystem::path AsideFileName(const std::filesystem::path& file, std::string_view reason) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, kStampChars> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    std::string base = file.string() + "." + std::string(reason) + "-" + stamp.data();
    std::filesystem::path candidate = base;
    std::error_code ec;
    // With the error code, a check that fails returns false and ends the loop instead of throwing.
    for (int n = kFirstExtraNumber; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace smk
