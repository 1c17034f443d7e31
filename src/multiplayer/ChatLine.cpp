/*
 * Writes one chat message into the text components of its row, passing over those that are not
 * set.
 */
#include "multiplayer/ChatLine.h"

#include "engine/ui/Text.h"
#include "multiplayer/ChatRules.h"

namespace smk {

void ChatLine::Fill(const std::string& line, const std::string& time, const std::string& name, int color) {
    if (Text* t = chatLineText.Get()) t->text = line;
    if (Text* t = timeText.Get()) t->text = time;
    if (Text* t = senderText.Get()) {
        t->text = name;
        const int slot = ChatRules::ColorSlot(color, static_cast<int>(senderColors.size()));
        // A negative slot leaves the sender's text in the colour it already had.
        if (slot >= 0) t->color = senderColors[static_cast<size_t>(slot)];
    }
}

}  // namespace smk
