#include "ui/NodeTableProxy.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <array>

#include "discovery/NodeList.h"

namespace zeph::ui {

using Status = discovery::NodeList::Status;

namespace {

// A dot of the status's colour; offline is a ring, so that it does not rest
// on colour alone. Drawn at 16 and 32 pixels for scaled screens.
QIcon drawStatusIcon(Status status) {
    static const std::array<QColor, 6> colours{
        QColor(0xd0, 0x2b, 0x2b),  // conflict
        QColor(0x2f, 0x6f, 0xd0),  // boot loader
        QColor(0x70, 0x70, 0x70),  // offline
        QColor(0xe0, 0x9a, 0x00),  // write not confirmed
        QColor(0xc0, 0x60, 0x10),  // outside the subnet
        QColor(0x2e, 0x9d, 0x3a),  // online
    };
    const auto i = static_cast<std::size_t>(status);
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = size / 8.0;
        const QRectF dot = QRectF(0, 0, size, size).adjusted(size / 8.0 + pen / 2, size / 8.0 + pen / 2,
                                                             -size / 8.0 - pen / 2, -size / 8.0 - pen / 2);
        painter.setPen(QPen(colours[i].darker(130), pen));
        painter.setBrush(status == Status::Offline ? QBrush(Qt::NoBrush) : QBrush(colours[i]));
        painter.drawEllipse(dot);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

NodeTableProxy::NodeTableProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(discovery::NodeList::kSortRole);
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QVariant NodeTableProxy::data(const QModelIndex& index, int role) const {
    using discovery::NodeList;
    if (role == Qt::DecorationRole &&
        headerData(index.column(), Qt::Horizontal, NodeList::kColumnIdentifierRole).toString() ==
            QLatin1String("status")) {
        const auto status = static_cast<Status>(QSortFilterProxyModel::data(index, NodeList::kStatusRole).toInt());
        QIcon& icon = m_statusIcons[static_cast<std::size_t>(status)];
        if (icon.isNull()) icon = drawStatusIcon(status);
        return icon;
    }
    if ((role == Qt::ForegroundRole || role == Qt::FontRole) &&
        QSortFilterProxyModel::data(index, NodeList::kOfflineRole).toBool()) {
        // Set apart by italics and a softer colour that still reads well
        // (the disabled text colour is too light on the base colour).
        if (role == Qt::FontRole) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        const QPalette palette = QGuiApplication::palette();
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        return QBrush(QColor((2 * text.red() + base.red()) / 3, (2 * text.green() + base.green()) / 3,
                             (2 * text.blue() + base.blue()) / 3));
    }
    return QSortFilterProxyModel::data(index, role);
}

void NodeTableProxy::holdOrderOver(QAbstractItemView* view) {
    m_view = view;
    view->installEventFilter(this);
}

bool NodeTableProxy::eventFilter(QObject* watched, QEvent* event) {
    // The view has Enter and Leave for all of it: rows, header and scroll bars.
    if (m_view && watched == m_view) {
        switch (event->type()) {
        case QEvent::Enter:
            m_pointerOver = true;
            break;
        case QEvent::Leave:
            m_pointerOver = false;
            break;
        case QEvent::KeyPress:
            m_keyHeld = true;
            break;
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) m_keyHeld = false;
            break;
        case QEvent::FocusOut:
            m_keyHeld = false;  // a key let go elsewhere
            break;
        case QEvent::Hide:
            m_keyHeld = m_pointerOver = false;
            break;
        default:
            return false;
        }
        updateHold();
    }
    return false;
}

void NodeTableProxy::updateHold() {
    // Switching back on sorts and filters again once.
    setDynamicSortFilter(!orderHeld());
}

}  // namespace zeph::ui
