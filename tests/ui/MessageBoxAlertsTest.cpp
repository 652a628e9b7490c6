/*
 * Builds message boxes from alerts and checks the finished widgets, both as constructed and after
 * layout. MessageBoxAlerts::build() turns an Alert into a box that the caller holds and may show,
 * so the tests read its texts, icon and buttons directly and wait for no answer. The checks that
 * depend on geometry, button order and label size, call show() first, because the layout is
 * settled only then. Qt's own object names give access to the labels inside the box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "ui/MessageBoxAlerts.h"

using zeph::discovery::Alert;
using zeph::discovery::AlertStyle;
using zeph::ui::MessageBoxAlerts;

TEST(MessageBoxAlerts, ShowsPlainTextWithLineBreaksAndTheButtonsInOrder) {
    // The alert separates its lines with a carriage return, and the box must show a line feed
    // there. The tags must come through as typed characters.
    const Alert alert = Alert::refusal(
        "Device Is Outside Network Subnet Range",
        "Change your network settings to match the device.\rFirst try enabling <b>Special</b>");
    const auto box = MessageBoxAlerts::build(alert, nullptr);
    EXPECT_EQ(box->text(), "Device Is Outside Network Subnet Range");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->windowTitle(), "zEPH Configuration");
    // The label belongs to QMessageBox and is reachable only by Qt's internal name, so a missing
    // one ends the test before it is used.
    auto* info = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textFormat(), Qt::PlainText);  // text from the network is never markup
    EXPECT_EQ(info->text(),
              "Change your network settings to match the device.\nFirst try enabling <b>Special</b>");
    // No button was named in the refusal above, so the single "Close" is what refusal() supplies
    // by itself.
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), "Close");
}

TEST(MessageBoxAlerts, AConfirmationHasCancelFirstAndAsDefault) {
    const auto box = MessageBoxAlerts::build(
        Alert::confirmation("Delete Show", "Confirm Delete Show 7"), nullptr);
    box->show();  // lays out the button box
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The order of findChildren() says nothing about the order on screen, so the buttons are told
    // apart by their text.
    QPushButton* cancel = buttons[0]->text() == "Cancel" ? buttons[0] : buttons[1];
    QPushButton* ok = cancel == buttons[0] ? buttons[1] : buttons[0];
    EXPECT_EQ(ok->text(), "OK");
    // Positions are mapped into the box because x() is relative to each button's parent. Cancel
    // must stand on the left whatever order the platform's style prefers.
    EXPECT_LT(cancel->mapTo(box.get(), QPoint()).x(), ok->mapTo(box.get(), QPoint()).x());
    // Enter and Esc both lead to Cancel, so the deletion goes ahead only when OK is chosen
    // deliberately.
    EXPECT_EQ(box->defaultButton(), cancel);
    EXPECT_EQ(box->escapeButton(), cancel);
    box->hide();

    // An alert written out with the informational style gets the information icon, where the
    // refusal in the first test gets the warning one.
    const auto info = MessageBoxAlerts::build(
        {"Done", "", {"OK"}, AlertStyle::Informational}, nullptr);
    EXPECT_EQ(info->icon(), QMessageBox::Information);
}

TEST(MessageBoxAlerts, TheTextsOwnLineBreaksAreItsOnlyOnes) {
    const Alert alerts[] = {
        Alert::refusal("Device Is Outside Network Subnet Range",
                       "Change your network settings to match the device.\rFirst try enabling "
                       "Special | Settings Broadcast\rthen use Special | Fix My Device function if "
                       "necessary."),
        Alert::refusal("UDP Port 6454 Is In Use",
                       "Another program holds UDP port 6454 without sharing it, so no node's reply "
                       "can reach this program.\rClose that program or let it share the port, then "
                       "Scan again.",
                       "OK"),
        {"Initiate Update Firmware - Are you sure? The node leaves normal operation", "", {"OK"}},
    };
    for (const Alert& alert : alerts) {
        const auto box = MessageBoxAlerts::build(alert, nullptr);
        box->show();  // the box sizes its labels when shown
        QApplication::processEvents();
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto* label = box->findChild<QLabel*>(name);
            // The last alert has no informative text, so that label may be absent or empty and
            // there is nothing to measure.
            if (!label || label->text().isEmpty()) continue;
            const QFontMetrics metrics = label->fontMetrics();
            const QRect area = label->contentsRect();
            // Each line between explicit breaks must fit the label's width unwrapped; a wider one
            // would be broken again at a place the text did not choose.
            for (const QString& line : label->text().split('\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
            // Every line is shown, none cut off below.
            EXPECT_GE(area.height(), metrics.boundingRect(area, Qt::TextWordWrap, label->text()).height())
                << alert.message.toStdString();
        }
        box->hide();
    }
}
