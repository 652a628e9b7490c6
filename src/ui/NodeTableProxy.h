#pragma once
// The device table's view of the node list: sorted by the clicked column
// (unsorted, the list's order of first reply), narrowed by a filter text that
// any column may contain, rows held still under the pointer (LiveTableProxy),
// offline rows set apart, the Status column with an icon per status.

#include <QIcon>
#include <array>

#include "ui/LiveTableProxy.h"

namespace zeph::ui {

class NodeTableProxy : public LiveTableProxy {
    Q_OBJECT
public:
    explicit NodeTableProxy(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    mutable std::array<QIcon, 6> m_statusIcons;  // by NodeList::Status, drawn when first shown
};

}  // namespace zeph::ui
