#pragma once
// Item lists of the recorder panel's clock pop-ups. Each item's tag is the
// byte the node stores for that choice.

#include <QString>
#include <vector>

namespace zeph::panels {

struct PopUpItem {
    QString title;
    int tag;
};

// Offset from UTC in whole hours, stored as a signed byte: UTC-12:00 (0xF4)
// to UTC+14:00 (0x0E).
std::vector<PopUpItem> timeZoneItems();
// January (0) to December (11).
std::vector<PopUpItem> monthItems();
// The week of the month: First (1) to Fourth (4), Last (5).
std::vector<PopUpItem> weekNumberItems();
// Sunday (0) to Saturday (6).
std::vector<PopUpItem> weekDayItems();
// 1 to 31.
std::vector<PopUpItem> monthDayItems();
// 00:00 (0) to 23:00 (23).
std::vector<PopUpItem> hourItems();

}  // namespace zeph::panels
