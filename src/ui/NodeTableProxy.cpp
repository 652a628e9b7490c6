/*
 * Sorting and filtering stay with the base class, set up once in the constructor; only the text
 * colour of offline rows is answered here.
 */
#include "ui/NodeTableProxy.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "discovery/NodeList.h"

namespace zeph::ui {

NodeTableProxy::NodeTableProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(discovery::NodeList::kSortRole);
    // -1 matches the filter text against all columns, not just the first.
    setFilterKeyColumn(-1);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QVariant NodeTableProxy::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole &&
        QSortFilterProxyModel::data(index, discovery::NodeList::kOfflineRole).toBool())
        return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    return QSortFilterProxyModel::data(index, role);
}

}  // namespace zeph::ui
