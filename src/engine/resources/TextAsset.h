#pragma once
#include <string>

namespace smk {

// A text resource, such as the menu's localisation table.
struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace smk
