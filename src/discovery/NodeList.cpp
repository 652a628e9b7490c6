#include "NodeList.h"

#include "QtText.h"

namespace zeph::discovery {

const QStringList& NodeList::columnIdentifiers() {
    static const QStringList ids{QStringLiteral("ipAddress"), QStringLiteral("deviceName")};
    return ids;
}

const QStringList& NodeList::columnTitles() {
    static const QStringList titles{QStringLiteral("IP Address"), QStringLiteral("Device Name")};
    return titles;
}

int NodeList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

int NodeList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnIdentifiers().size());
}

QString NodeList::cellText(protocol::ArtNetNode& node, const QString& identifier) {
    if (identifier == QLatin1String("ipAddress")) return qs(node.GetIPAddress());
    if (identifier == QLatin1String("deviceName")) return shownText(node.GetShortName());
    return {};
}

QVariant NodeList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    protocol::ArtNetNode& node = *m_nodes[static_cast<std::size_t>(index.row())];
    const QString identifier = columnIdentifiers().value(index.column());
    QString text = cellText(node, identifier);
    if (identifier == QLatin1String("deviceName") && isUnconfirmed(qs(node.GetIPAddress())))
        text += unconfirmedMarker();
    if (role == Qt::DisplayRole) return text;
    // A tooltip label takes anything that looks like markup as rich text; a
    // node's name is shown as written: escaped, its spaces kept.
    if (text.isEmpty()) return {};
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

QVariant NodeList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columnTitles().value(section);
    if (role == kColumnIdentifierRole) return columnIdentifiers().value(section);
    return {};
}

protocol::ArtNetNode* NodeList::at(int row) const {
    if (row < 0 || row >= size()) return nullptr;
    return m_nodes[static_cast<std::size_t>(row)].get();
}

bool NodeList::append(std::unique_ptr<protocol::ArtNetNode> node) {
    const QString ip = qs(node->GetIPAddress());
    if (m_rows.contains(ip)) return true;
    if (size() >= kMaxNodes) return false;
    const int row = size();
    beginInsertRows({}, row, row);
    m_nodes.push_back(std::move(node));
    m_rows.insert(ip, row);
    endInsertRows();
    return true;
}

void NodeList::rowUpdated(int row) {
    if (row < 0 || row >= size()) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

void NodeList::removeAt(int row) {
    if (row < 0 || row >= size()) return;
    beginRemoveRows({}, row, row);
    m_nodes.erase(m_nodes.begin() + row);
    reindex();
    endRemoveRows();
}

void NodeList::clear() {
    beginResetModel();
    m_nodes.clear();
    m_rows.clear();
    m_unconfirmed.clear();
    endResetModel();
}

void NodeList::setUnconfirmed(const QString& ipAddress, bool unconfirmed) {
    if (unconfirmed == isUnconfirmed(ipAddress)) return;
    if (unconfirmed) {
        m_unconfirmed.insert(ipAddress);
    } else {
        m_unconfirmed.remove(ipAddress);
    }
    rowUpdated(indexOf(ipAddress));
}

void NodeList::reindex() {
    m_rows.clear();
    for (int row = 0; row < size(); ++row)
        m_rows.insert(qs(m_nodes[static_cast<std::size_t>(row)]->GetIPAddress()), row);
}

}  // namespace zeph::discovery
