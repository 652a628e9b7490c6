#include "MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

namespace zeph::ui {

namespace {

constexpr const char* kIndexProperty = "zephAlertButton";

QString lineBreaks(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxAlerts::build(const discovery::Alert& alert,
                                                     QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setIcon(alert.style == discovery::AlertStyle::Warning ? QMessageBox::Warning
                                                               : QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setText(lineBreaks(alert.message));
    if (!alert.informativeText.isEmpty()) {
        box->setInformativeText(lineBreaks(alert.informativeText));
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    // One role for all keeps the buttons in the alert's order on every platform.
    QList<QPushButton*> buttons;
    for (const QString& text : alert.buttons) {
        buttons.append(box->addButton(text, QMessageBox::ActionRole));
        buttons.last()->setProperty(kIndexProperty, buttons.size() - 1);
    }
    if (!buttons.isEmpty()) {
        box->setDefaultButton(buttons.first());
        box->setEscapeButton(buttons.first());
    }
    return box;
}

int MessageBoxAlerts::run(const discovery::Alert& alert) {
    const std::unique_ptr<QMessageBox> box = build(alert, m_parent);
    box->exec();
    return answerOf(*box);
}

int MessageBoxAlerts::answerOf(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? clicked->property(kIndexProperty).toInt() : 0;
}

}  // namespace zeph::ui
