#pragma once
// The chat's small rules: the unread counter's text, the time stamp of a line, and which of the
// sender colours a colour index draws in.
#include <string>

namespace smk::ChatRules {

inline constexpr int kMaxLines = 25;
inline constexpr int kUnreadShownUpTo = 9;
inline constexpr int kSystemColor = 10;
inline constexpr const char* kSystemName = "System";
inline constexpr const char* kJoinSuffix = " Join";
inline constexpr const char* kLeftSuffix = " Left";

// "9+" above nine, the number otherwise.
std::string UnreadText(int count);
// Two digits each, joined by ":" (24-hour), as in 09:05.
std::string TimeStamp(int hour, int minute);
// The local clock's time stamp now.
std::string TimeStampNow();
// The colour slot of a sender index in a table of `colors` entries: the system slot stays
// itself; players past the table's player colours take them again from the start.
int ColorSlot(int colorIndex, int colors);

}  // namespace smk::ChatRules
