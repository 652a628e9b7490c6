#include "MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace zeph::ui {

namespace {

constexpr const char* kIndexProperty = "zephAlertButton";

QString lineBreaks(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Width in pixels a message box leaves its texts on the box's screen: the box
// never grows wider than the screen (up to 1024 pixels) or the screen less 480
// pixels (at most 1000), and the icon and margins take about 100 of it.
int textWidthLimit(const QWidget* box) {
    const QScreen* screen = box->screen();
    const int width = screen ? screen->availableGeometry().width() : 1024;
    const int boxLimit = width <= 1024 ? width : std::min(width - 480, 1000);
    return boxLimit - 100;
}

// A label of the box as wide as its widest line, so that the text's own line
// breaks are its only ones (a message box wraps at about 500 pixels otherwise).
void keepLineBreaks(QLabel* label, const QWidget* box) {
    if (!label) return;
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(std::min(widest + 1, textWidthLimit(box)));
}

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxAlerts::build(const discovery::Alert& alert,
                                                     QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowTitle(kDialogueTitle);
    box->setIcon(alert.style == discovery::AlertStyle::Warning ? QMessageBox::Warning
                                                               : QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setText(lineBreaks(alert.message));
    keepLineBreaks(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), box.get());
    if (!alert.informativeText.isEmpty()) {
        box->setInformativeText(lineBreaks(alert.informativeText));
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (label) label->setTextFormat(Qt::PlainText);
        keepLineBreaks(label, box.get());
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

QPixmap MessageBoxAlerts::grabWithAlert(QWidget& window) {
    QPixmap picture = window.grab();
    QWidget* alert = QApplication::activeModalWidget();
    if (!alert || alert == &window || !alert->isVisible()) return picture;
    const QPixmap box = alert->grab();
    const QPoint offset = alert->geometry().topLeft() - window.geometry().topLeft();
    const QPoint at(std::clamp(offset.x(), 0, std::max(0, picture.width() - box.width())),
                    std::clamp(offset.y(), 0, std::max(0, picture.height() - box.height())));
    QPainter painter(&picture);
    painter.drawPixmap(at, box);
    return picture;
}

int MessageBoxAlerts::answerOf(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    return clicked ? clicked->property(kIndexProperty).toInt() : 0;
}

}  // namespace zeph::ui
