/*
 * Builds the clock pop-ups' items afresh on each call, pairing every title with its stored byte.
 */
#include "panels/RecorderItemLists.h"

#include <QStringList>

#include <cstdlib>

namespace zeph::panels {

namespace {
// Tags count up from firstTag in title order, so the order of the titles is part of the stored
// format.
std::vector<PopUpItem> titled(const QStringList& titles, int firstTag) {
    std::vector<PopUpItem> items;
    for (int i = 0; i < titles.size(); ++i) items.push_back({titles[i], firstTag + i});
    return items;
}
}  // namespace

std::vector<PopUpItem> timeZoneItems() {
    std::vector<PopUpItem> items;
    for (int hours = -12; hours <= 14; ++hours) {
        // The sign is written separately and the number padded without it, so -5 gives
        // "UTC-05:00".
        const QString title =
            hours == 0 ? QStringLiteral("UTC")
                       : QStringLiteral("UTC%1%2:00")
                             .arg(QChar(hours < 0 ? u'-' : u'+'))
                             .arg(std::abs(hours), 2, 10, QLatin1Char('0'));
        // The mask turns a negative offset into its two's complement byte: -12 becomes 0xF4, or
        // 244, while 14 stays 0x0E.
        items.push_back({title, hours & 0xFF});
    }
    return items;
}

std::vector<PopUpItem> monthItems() {
    return titled({"January", "February", "March", "April", "May", "June", "July", "August",
                   "September", "October", "November", "December"},
                  0);
}

std::vector<PopUpItem> weekNumberItems() {
    // Tags start at 1 here, so "Last" is 5.
    return titled({"First", "Second", "Third", "Fourth", "Last"}, 1);
}

std::vector<PopUpItem> weekDayItems() {
    return titled({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                  0);
}

std::vector<PopUpItem> monthDayItems() {
    std::vector<PopUpItem> items;
    for (int day = 1; day <= 31; ++day) items.push_back({QString::number(day), day});
    return items;
}

std::vector<PopUpItem> hourItems() {
    std::vector<PopUpItem> items;
    for (int hour = 0; hour <= 23; ++hour) {
        items.push_back({QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), hour});
    }
    return items;
}

}  // namespace zeph::panels
