#pragma once
// One entry of the mystery box's content table: what a box may hold, how it looks when drawn, and
// its weight in the draw (the weights need not sum to 1).
#include <cstdint>
#include <memory>
#include <string>

namespace smk {

class Template;
class Texture;

enum class MisteryBoxContentType : int { Money = 0, Car = 1 };

struct MisteryBoxContent {
    MisteryBoxContentType ContentType = MisteryBoxContentType::Money;
    std::shared_ptr<Template> ContentModel;  // shown in 3D when this entry is drawn
    std::int32_t ContentMoney = 0;           // coins given (Money)
    std::string ContentCarName;              // a catalogue car's name (Car)
    std::shared_ptr<Texture> Icon;           // shown in the prompt
    std::string Description;                 // shown in the prompt; empty hides its area
    float Probability = 0.0f;
};

}  // namespace smk
