// The load dialogue of the node settings backup, as the real one is built.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/MessageBoxAlerts.h"
#include "ui/WindowFileDialogs.h"

using zeph::ui::MessageBoxAlerts;
using zeph::ui::WindowFileDialogs;

TEST(WindowFileDialogs, TheLoadDialogueOffersTheIdentityBoxUntickedAndCancelFirst) {
    const auto box = WindowFileDialogs::buildLoadBox(
        "Load the settings of <b>FOH</b> (zEPH4 PRO v4.2)\rinto Spare (10.77.0.21)?", nullptr);
    EXPECT_EQ(box->text(), "Load Node Settings");
    EXPECT_EQ(box->windowTitle(), "zEPH Configuration");
    // QMessageBox keeps this label to itself, so the test finds it by the object name Qt gives it;
    // informativeText() would return the words but not the text format.
    auto* info = box->findChild<QLabel*>("qt_msgbox_informativelabel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textFormat(), Qt::PlainText);  // names from a file are never markup
    // The carriage return passed in comes back as a line feed, while the bold tags stay as literal
    // characters.
    EXPECT_EQ(info->text(), "Load the settings of <b>FOH</b> (zEPH4 PRO v4.2)\ninto Spare (10.77.0.21)?");
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(),
              "Also take the network identity (address, mask, gateway, mode, names) from the file");
    EXPECT_FALSE(box->checkBox()->isChecked());
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    EXPECT_EQ(box->escapeButton()->text(), "Cancel");

    // The box is shown, not run with exec(), whose event loop would keep the test from reaching
    // its own clicks.
    box->show();
    box->checkBox()->click();
    QPushButton* load = nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == "Load") load = button;
    ASSERT_NE(load, nullptr);
    load->click();
    // Ticking the identity box must not alter which answer the click on Load gives.
    EXPECT_EQ(MessageBoxAlerts::answerOf(*box), 1);  // "Load"
    EXPECT_TRUE(box->checkBox()->isChecked());
}
