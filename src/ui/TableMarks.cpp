/*
 * Paints round icons at two sizes and mixes two colours channel by channel.
 */
#include "ui/TableMarks.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace zeph::ui {

QIcon dotIcon(const QColor& colour, bool filled) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = size / 8.0;
        // The pen straddles the ellipse's edge, so half its width is added to the margin: at 16
        // pixels the pen is 2 and the inset 3, which leaves 2 pixels clear outside the rim.
        const qreal inset = size / 8.0 + pen / 2;
        const QRectF dot = QRectF(0, 0, size, size).adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(colour.darker(130), pen));
        painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawEllipse(dot);
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QColor blend(const QColor& from, const QColor& to, double share) {
    // The cast cuts towards zero: from 10 to 21 at 0.5 gives 10 + 5 = 15.
    const auto mix = [share](int a, int b) { return a + static_cast<int>((b - a) * share); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

}  // namespace zeph::ui
