/*
 * Small stateless helpers that turn chat numbers into display text and pick a colour slot.
 */
#include "multiplayer/ChatRules.h"

#include <cstdio>
#include <ctime>

namespace smk::ChatRules {

std::string UnreadText(int count) { return count > kUnreadShownUpTo ? "9+" : std::to_string(count); }

std::string TimeStamp(int hour, int minute) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour % 100, minute % 100);
    return buf;
}

std::string TimeStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TimeStamp(local.tm_hour, local.tm_min);
}

// An empty table gives -1. With 11 colours, 10 stays 10 and 13 wraps to 13 % 10 = 3; with 8
// colours, 10 becomes 2.
int ColorSlot(int colorIndex, int colors) {
    if (colors <= 0) return -1;
    if (colorIndex == kSystemColor && colorIndex < colors) return colorIndex;
    const int players = colors > kSystemColor ? kSystemColor : colors;
    if (colorIndex < 0) return 0;
    return colorIndex % players;
}

}  // namespace smk::ChatRules
