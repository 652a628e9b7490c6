// The dialogues of the rig commands as the real ones are built: Apply To
// Selected's settings (only ticked ones change, a red one keeps it open),
// Restore From… (the identity ticked, the paired file node chosen).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "panels/ControlValues.h"
#include "panels/FieldValidation.h"
#include "ui/ApplyToSelectedDialog.h"
#include "ui/RigDialogBoxes.h"

namespace {

using zeph::commands::ChangeOffer;
using zeph::commands::FailSafe;
using zeph::commands::NodeFamily;
using zeph::ui::ApplyToSelectedDialog;

// Finds a control by object name and reports the name if it is missing. EXPECT is used because
// ASSERT cannot stand in a function that returns a value, so after a failure the caller still gets
// the null pointer.
template <class T>
T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Sends key events instead of calling setText(), so the field sees the same edits as from a
// keyboard, including the signals that only typing emits. Selecting everything first makes one
// Backspace clear the old value.
void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

TEST(ApplyToSelectedDialog, OnlyTheTickedSettingsMakeTheChange) {
    ApplyToSelectedDialog dialog(ChangeOffer{NodeFamily::Dmx, true, 2},
                                 {"A (10.77.0.10)", "B (10.77.0.11)"});
    EXPECT_EQ(
        child<QLabel>(dialog, "applyToSelectedNodes")->text(),
        "Each of 2 DMX nodes gets its own record with only the ticked settings changed, and is "
        "read back: A (10.77.0.10), B (10.77.0.11).");
    auto* rate = child<QLineEdit>(dialog, "updateRateValue");
    EXPECT_FALSE(rate->isEnabled()) << "until its box is ticked";
    child<QCheckBox>(dialog, "updateRateTick")->click();
    type(rate, "30");
    type(child<QLineEdit>(dialog, "discoveryPeriodValue"), "99");  // not ticked: not taken
    child<QCheckBox>(dialog, "failSafeTick")->click();
    auto* failSafe = child<QComboBox>(dialog, "failSafeValue");
    // Chosen by its text, so the test does not depend on the order of the items.
    failSafe->setCurrentIndex(failSafe->findText("Snapshot scene"));
    child<QCheckBox>(dialog, "mergeModeTick")->click();  // HTP, the first item

    // change() is read without pressing Apply, so it must work from the current state of the boxes
    // and fields.
    const auto change = dialog.change();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->updateRate, 30);
    EXPECT_EQ(change->failSafe, FailSafe::Snapshot);
    // False is a real choice here, HTP, and not the same as unset: an empty setting, as the
    // unticked ones below are, would not compare equal to false.
    EXPECT_EQ(change->mergeLtp, false);
    EXPECT_FALSE(change->discoveryPeriod);
    EXPECT_FALSE(change->firstUniverse);
    EXPECT_FALSE(change->dhcp);
}

TEST(ApplyToSelectedDialog, ARedSettingKeepsItOpenWithTheReason) {
    // With false as its second value the offer leaves two settings out altogether. Their boxes are
    // looked up with findChild() directly, because child() would report the expected null as a
    // failure.
    ApplyToSelectedDialog dialog(ChangeOffer{NodeFamily::Dmx, false, 3}, {"A", "B", "C"});
    EXPECT_EQ(dialog.findChild<QCheckBox*>("failSafeTick"), nullptr)
        << "no fail-safe with a legacy node";
    EXPECT_EQ(dialog.findChild<QCheckBox*>("unsolicitedPeriodTick"), nullptr);
    // Nothing is ticked yet, so Apply has no change to make and must give the reason instead of
    // accepting.
    child<QPushButton>(dialog, "applyToSelectedApply")->click();
    EXPECT_EQ(child<QLabel>(dialog, "applyToSelectedRefusal")->text(),
              "Tick the settings to change.");

    child<QCheckBox>(dialog, "updateRateTick")->click();
    auto* rate = child<QLineEdit>(dialog, "updateRateValue");
    // 45 is one above the allowed 0 to 44, and the field must turn red while typing, before Apply
    // is pressed.
    type(rate, "45");
    EXPECT_EQ(zeph::panels::background(rate), zeph::panels::FieldValidation::invalidColour());
    child<QCheckBox>(dialog, "firstUniverseTick")->click();
    type(child<QLineEdit>(dialog, "firstUniverseValue"), "1x");
    // Shown first, since isVisible() after Apply can prove that the dialog stayed open only if it
    // was open before. Two settings are wrong at once, and the refusal must name both with their
    // typed text and range.
    dialog.show();
    child<QPushButton>(dialog, "applyToSelectedApply")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(child<QLabel>(dialog, "applyToSelectedRefusal")->text(),
              "These settings are shown in red and cannot be sent as typed: Update rate \"45\" "
              "(allowed: 0 to 44); Universes from \"1x\" (allowed: 1 to 63999).");
    // 44 is the upper limit itself and must be accepted, so the range includes its ends.
    type(rate, "44");
    type(child<QLineEdit>(dialog, "firstUniverseValue"), "17");
    EXPECT_EQ(zeph::panels::background(rate), zeph::panels::FieldValidation::validColour());
    child<QPushButton>(dialog, "applyToSelectedApply")->click();
    // Apply now accepts the dialog, and change() still gives the values after it has closed.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.change()->firstUniverse, 17);
}

TEST(ApplyToSelectedDialog, APixelControllersSettingsAreItsOutputs) {
    ApplyToSelectedDialog dialog(ChangeOffer{NodeFamily::Pixel, true, 1}, {"Canopy"});
    EXPECT_EQ(dialog.findChild<QCheckBox*>("mergeModeTick"), nullptr);
    child<QCheckBox>(dialog, "pixelTypeTick")->click();
    auto* pixelType = child<QComboBox>(dialog, "pixelTypeValue");
    // The item shows the value in decimal and hex, 4 * 16 + 5 = 69, and the change must carry the
    // plain number 69.
    pixelType->setCurrentIndex(pixelType->findText("69 (0x45)"));
    child<QCheckBox>(dialog, "firstUniverseTick")->click();
    type(child<QLineEdit>(dialog, "firstUniverseValue"), "33");
    const auto change = dialog.change();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->pixelType, 69);
    EXPECT_EQ(change->firstUniverse, 33);
    // The pixel count was offered but not ticked, so it stays empty beside the two settings that
    // were.
    EXPECT_FALSE(change->pixelCount);
}

TEST(RestoreFromDialog, OffersTheIdentityTickedAndThePairedFileNodeChosen) {
    zeph::ui::RestoreFromDialog dialog("Spare (10.77.0.80)",
                                       {"FOH (10.77.0.11)", "Rack (10.77.0.12)"}, 1);
    EXPECT_TRUE(child<QCheckBox>(dialog, "restoreIdentity")->isChecked());
    EXPECT_EQ(child<QListWidget>(dialog, "restoreSources")->currentRow(), 1);
    EXPECT_TRUE(child<QPushButton>(dialog, "restoreLoad")->isEnabled());
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.choice()->fileNode, 1);
    EXPECT_TRUE(dialog.choice()->takeIdentity);

    // -1 stands for no paired node. No row is chosen for the user, so loading is disabled and
    // choice() is empty, even though the list has just one entry.
    zeph::ui::RestoreFromDialog none("Spare", {"FOH"}, -1);
    EXPECT_FALSE(child<QPushButton>(none, "restoreLoad")->isEnabled())
        << "until a file node is chosen";
    EXPECT_FALSE(none.choice());
}

}  // namespace
