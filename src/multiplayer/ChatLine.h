#pragma once
// One line of the chat: its text, who sent it in the sender's colour, and when. Peers' words are
// shown as plain text, nothing in them is read as markup.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class Text;

class ChatLine : public Component {
public:
    Ref<Text> chatLineText;
    Ref<Text> senderText;
    Ref<Text> timeText;
    // By sender colour index; index 10 is the system's.
    std::vector<Color> senderColors;

    void Fill(const std::string& line, const std::string& time, const std::string& name, int color);
};

}  // namespace smk
