#include "ui/NodeTableProxy.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include "discovery/NodeList.h"
#include "ui/TableMarks.h"

namespace zeph::ui {

using Status = discovery::NodeList::Status;

namespace {

// A dot of the status's colour; offline is a ring, so that it does not rest
// on colour alone.
QIcon drawStatusIcon(Status status) {
    static const std::array<QColor, 6> colours{
        QColor(0xd0, 0x2b, 0x2b),  // conflict
        QColor(0x2f, 0x6f, 0xd0),  // boot loader
        QColor(0x70, 0x70, 0x70),  // offline
        QColor(0xe0, 0x9a, 0x00),  // write not confirmed
        QColor(0xc0, 0x60, 0x10),  // outside the subnet
        QColor(0x2e, 0x9d, 0x3a),  // online
    };
    return dotIcon(colours[static_cast<std::size_t>(status)], status != Status::Offline);
}

}  // namespace

NodeTableProxy::NodeTableProxy(QObject* parent)
    : LiveTableProxy(discovery::NodeList::kSortRole, parent) {}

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
        return QBrush(blend(palette.color(QPalette::Text), palette.color(QPalette::Base), 1.0 / 3));
    }
    return QSortFilterProxyModel::data(index, role);
}

}  // namespace zeph::ui
