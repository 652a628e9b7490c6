#pragma once
// Notices the user's edits in a set of panels: typing, clicks, pop-up choices
// and slider moves (nothing that code sets), so that a record read back after
// a write refills the panels only when the user has not edited them since.

#include <QList>
#include <QObject>

class QWidget;

namespace zeph::panels {

class EditWatch : public QObject {
    Q_OBJECT
public:
    explicit EditWatch(const QList<QWidget*>& panels, QObject* parent = nullptr);

    bool edited() const { return m_edited; }
    void reset() { m_edited = false; }

private:
    void noteEdit() { m_edited = true; }

    bool m_edited = false;
};

}  // namespace zeph::panels
