#pragma once
// The patch window's view of the patch model: sorted and filtered as the
// node table is (LiveTableProxy), optionally narrowed to the fixtures in a
// clash. A clash row is tinted red across (the text keeps its colour) and its
// Clash cell carries a red dot; a universe that two nodes output to carries a
// blue ring in its Universe cell.

#include <QIcon>

#include "ui/LiveTableProxy.h"

namespace zeph::ui {

class PatchTableProxy : public LiveTableProxy {
    Q_OBJECT
public:
    explicit PatchTableProxy(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setClashesOnly(bool only);
    bool clashesOnly() const { return m_clashesOnly; }
    // The filter text that any column may contain (case-insensitive). A plain
    // search of each cell: 20 000 rows are searched in a few milliseconds.
    void setFilterText(const QString& text);

    // The share of red in a clash row's background.
    static constexpr double kClashTint = 0.28;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_clashesOnly = false;
    QString m_filterText;
    mutable QIcon m_clashIcon;  // drawn when first shown
    mutable QIcon m_sharedIcon;
};

}  // namespace zeph::ui
