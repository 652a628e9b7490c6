#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "protocol/WriteGuard.h"
#include "ui/AppSettings.h"

using zeph::protocol::WriteGuard;
using zeph::ui::GuardSetting;

class GuardSettingTest : public ::testing::Test {
protected:
    void TearDown() override { WriteGuard::restoreDefault(); }
    QTemporaryDir dir;
    QSettings settings{dir.filePath("zeph-config.conf"), QSettings::IniFormat};
};

TEST_F(GuardSettingTest, AValidValueReplacesTheGuardAnInvalidOneChangesNothing) {
    const auto builtIn = WriteGuard::current();
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Absent);
    EXPECT_EQ(WriteGuard::current(), builtIn);

    settings.setValue(zeph::ui::kWriteGuardKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Applied);
    EXPECT_EQ(WriteGuard::toHex(WriteGuard::current()), WriteGuard::toHex(
        *WriteGuard::parseHex("00112233445566778899aabbccddeeff")));

    WriteGuard::restoreDefault();
    for (const char* bad : {"0011", "zz112233445566778899aabbccddeeff", ""}) {
        settings.setValue(zeph::ui::kWriteGuardKey, bad);
        EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Invalid) << bad;
        EXPECT_EQ(WriteGuard::current(), builtIn);
    }
}

TEST_F(GuardSettingTest, AnInvalidGuardIsReportedWithTheFileAndTheValueInUse) {
    EXPECT_EQ(zeph::ui::settingsFileProblem(settings, GuardSetting::Absent), "");
    EXPECT_EQ(zeph::ui::settingsFileProblem(settings, GuardSetting::Applied), "");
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
    const QString problem = zeph::ui::settingsFileProblem(unreadable, GuardSetting::Absent);
    EXPECT_TRUE(problem.startsWith("The settings file " + path + " cannot be read")) << problem.toStdString();
}

TEST_F(GuardSettingTest, KeepPollingIsOnUnlessTheFileSwitchesItOff) {
    EXPECT_TRUE(zeph::ui::keepPollingSetting(settings));  // absent
    const std::pair<const char*, bool> cases[] = {{"false", false}, {"true", true}, {"0", false}};
    for (const auto& [stored, expected] : cases) {
        settings.setValue(zeph::ui::kKeepPollingKey, stored);
        EXPECT_EQ(zeph::ui::keepPollingSetting(settings), expected) << stored;
    }
}
