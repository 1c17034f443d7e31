#pragma once
// The mystery box's content table as authored data (assets/MysteryBoxContents.json): the kind,
// the coins or the car, and the weight of each entry. The menu scene turns each row into a
// MisteryBoxContent with its preview model and icon.
#include <memory>
#include <string>
#include <vector>

#include "menu/MisteryBoxContent.h"

namespace smk {

struct MisteryBoxRow {
    MisteryBoxContentType ContentType = MisteryBoxContentType::Money;
    std::int32_t ContentMoney = 0;
    std::string ContentCarName;
    float Probability = 0.0f;
};

namespace MisteryBoxTable {

inline constexpr const char* kResourcePath = "MysteryBoxContents";

// Parses the table; on failure returns false and says which entry and field is wrong.
bool FromJson(const std::string& text, std::vector<MisteryBoxRow>& out, std::string& error);

}  // namespace MisteryBoxTable
}  // namespace smk
