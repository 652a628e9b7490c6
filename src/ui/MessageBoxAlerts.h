#pragma once
// The real alerts: an application-modal QMessageBox in plain text.

#include <QMessageBox>
#include <QPixmap>
#include <memory>

#include "discovery/Alerts.h"

namespace zeph::ui {

// Every dialogue's window title.
inline const QString kDialogueTitle = QStringLiteral("zEPH Configuration");

class MessageBoxAlerts : public discovery::Alerts {
public:
    explicit MessageBoxAlerts(QWidget* parent = nullptr) : m_parent(parent) {}

    int run(const discovery::Alert& alert) override;

    // The box for an alert, ready to run: plain text ("\r" as a line break),
    // the buttons in the alert's order, the first one the default.
    static std::unique_ptr<QMessageBox> build(const discovery::Alert& alert, QWidget* parent);
    // The index of the button that closed a built box (0 when none did).
    static int answerOf(const QMessageBox& box);
    // A picture of the window with the open alert, if any, drawn over it
    // where it stands (kept inside the picture).
    static QPixmap grabWithAlert(QWidget& window);

    void setParent(QWidget* parent) { m_parent = parent; }

private:
    QWidget* m_parent;
};

}  // namespace zeph::ui
