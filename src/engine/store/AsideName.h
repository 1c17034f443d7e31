#pragma once
// Names for files moved out of the way (a corrupt store, a broken key file): the original name followed by
// ".<reason>-YYYYMMDD-HHMMSS" in local time, plus "-2", "-3", ... when that name is already taken.
#include <filesystem>
#include <string_view>

namespace smk {

std::filesystem::path AsideFileName(const std::filesystem::path& file, std::string_view reason);

}  // namespace smk
