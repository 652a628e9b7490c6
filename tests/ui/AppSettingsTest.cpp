/*
 * Checks what the application takes from its settings file and writes back to it: the write guard,
 * the polling switch and the window layout, with the messages for a bad guard or an unreadable
 * file. Most tests share a fixture with an INI file in a temporary folder; they store a value,
 * call the function under test and look at its result. The guard is global state, so it is put
 * back after each of these tests. The layout tests save from one window and restore into another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "protocol/WriteGuard.h"
#include "ui/AppSettings.h"
#include "ui/MainWindow.h"

using zeph::protocol::WriteGuard;
using zeph::ui::GuardSetting;

class GuardSettingTest : public ::testing::Test {
protected:
    void TearDown() override { WriteGuard::restoreDefault(); }
    QTemporaryDir dir;
    // Declared after the folder, because its path comes from there. Being destroyed first, it also
    // writes any pending changes while the folder still exists.
    QSettings settings{dir.filePath("zeph-config.conf"), QSettings::IniFormat};
};

TEST_F(GuardSettingTest, AValidValueReplacesTheGuardAnInvalidOneChangesNothing) {
    const auto builtIn = WriteGuard::current();
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Absent);
    EXPECT_EQ(WriteGuard::current(), builtIn);

    settings.setValue(zeph::ui::kWriteGuardKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Applied);
    // The 32 digits make 16 bytes. Both sides are turned back into hex, so the comparison is
    // between what parseHex reads and what is now in force.
    EXPECT_EQ(WriteGuard::toHex(WriteGuard::current()), WriteGuard::toHex(
        *WriteGuard::parseHex("00112233445566778899aabbccddeeff")));

    // Without this the guard applied above would still be in force, and the comparison with the
    // built-in one in the loop would fail.
    WriteGuard::restoreDefault();
    // "0011" has 4 digits instead of 32; the second value has the full length but starts with
    // "zz", which is not hex.
    for (const char* bad : {"0011", "zz112233445566778899aabbccddeeff", ""}) {
        settings.setValue(zeph::ui::kWriteGuardKey, bad);
        EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Invalid) << bad;
        EXPECT_EQ(WriteGuard::current(), builtIn);
    }
}

TEST_F(GuardSettingTest, AnInvalidGuardIsReportedWithTheFileAndTheValueInUse) {
    EXPECT_EQ(zeph::ui::settingsFileProblem(settings, GuardSetting::Absent), "");
    EXPECT_EQ(zeph::ui::settingsFileProblem(settings, GuardSetting::Applied), "");
    // The outcome is passed in directly, so the message can be tested without storing a bad guard
    // first.
    const QString problem = zeph::ui::settingsFileProblem(settings, GuardSetting::Invalid);
    EXPECT_TRUE(problem.contains(zeph::ui::kWriteGuardKey)) << problem.toStdString();
    EXPECT_TRUE(problem.contains(settings.fileName())) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("the built-in write guard is in use")) << problem.toStdString();
}

TEST(SettingsFileTest, AFileThatCannotBeReadIsReportedWithItsName) {
    QTemporaryDir dir;
    // A folder where the file should be: it cannot be read as settings, even by root.
    const QString path = dir.filePath("zeph-config.conf");
    ASSERT_TRUE(QDir().mkpath(path));
    const QSettings unreadable(path, QSettings::IniFormat);
    // Absent rules the guard out as a cause, so the message can only come from the state of the
    // file.
    const QString problem = zeph::ui::settingsFileProblem(unreadable, GuardSetting::Absent);
    EXPECT_TRUE(problem.startsWith("The settings file " + path + " cannot be read")) << problem.toStdString();
}

TEST_F(GuardSettingTest, KeepPollingIsOnUnlessTheFileSwitchesItOff) {
    EXPECT_TRUE(zeph::ui::keepPollingSetting(settings));  // absent
    const std::pair<const char*, bool> cases[] = {{"false", false}, {"true", true}, {"0", false}};
    for (const auto& [stored, expected] : cases) {
        // The values are stored as text, so "0" has to be understood as off just like "false".
        settings.setValue(zeph::ui::kKeepPollingKey, stored);
        EXPECT_EQ(zeph::ui::keepPollingSetting(settings), expected) << stored;
    }
}

// A node table with the real one's columns, as the window shows it once
// discovery has set its model.
struct LaidOutWindow {
    explicit LaidOutWindow(int columns = 7) : model(0, columns) {
        window.deviceTable()->setModel(&model);
    }
    QHeaderView* header() { return window.deviceTable()->horizontalHeader(); }
    // Declared before the window, so that the window and its table are destroyed while the model
    // still exists. It has no rows; the columns alone give the header its sections.
    QStandardItemModel model;
    zeph::ui::MainWindow window;
};

TEST_F(GuardSettingTest, TheWindowsLayoutComesBackAsTheUserLeftIt) {
    QList<int> splitterSizes;
    {
        LaidOutWindow left;
        left.window.resize(1200, 640);
        left.window.columnSplitter()->setSizes({520, 680});
        // Read back instead of reusing 520 and 680: the splitter fits the requested sizes to the
        // room it has, which its handle also takes a share of.
        splitterSizes = left.window.columnSplitter()->sizes();
        left.header()->resizeSection(2, 133);
        // Moves the section at visual position 4 to the front, so logicalIndex(0) must be 4 after
        // the restore. Widths and the sort column go by logical index and are not affected by the
        // move.
        left.header()->moveSection(4, 0);
        left.header()->setSortIndicator(3, Qt::DescendingOrder);
        zeph::ui::saveWindowLayout(settings, left.window);
    }
    LaidOutWindow next;
    zeph::ui::restoreWindowLayout(settings, next.window);
    EXPECT_EQ(next.window.size(), QSize(1200, 640));
    EXPECT_EQ(next.window.columnSplitter()->sizes(), splitterSizes);
    EXPECT_EQ(next.header()->sectionSize(2), 133);
    EXPECT_EQ(next.header()->logicalIndex(0), 4);
    EXPECT_EQ(next.header()->sortIndicatorSection(), 3);
    EXPECT_EQ(next.header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(GuardSettingTest, ALayoutItCannotUseLeavesTheWindowAsBuilt) {
    LaidOutWindow built;
    const QSize size = built.window.size();
    const QList<int> sizes = built.window.columnSplitter()->sizes();
    const int width = built.header()->sectionSize(1);
    {
        LaidOutWindow fewer(5);  // a table of another version
        // A width that would show up in the seven-column table if the header state of the
        // five-column one were applied to it.
        fewer.header()->resizeSection(1, 211);
        zeph::ui::saveWindowLayout(settings, fewer.window);
    }
    // Overwrites two entries of a layout that was saved properly, so the restore meets bytes that
    // are no geometry and a number where a column state belongs, besides the header with too few
    // columns.
    settings.setValue(zeph::ui::kWindowLayoutGroup + "/geometry", QByteArray("not a geometry"));
    settings.setValue(zeph::ui::kWindowLayoutGroup + "/nodeColumn", 42);
    zeph::ui::restoreWindowLayout(settings, built.window);
    EXPECT_EQ(built.window.size(), size);
    EXPECT_EQ(built.window.columnSplitter()->sizes(), sizes);
    EXPECT_EQ(built.header()->sectionSize(1), width);
}
