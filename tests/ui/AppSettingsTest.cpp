/*
 * Tests how the program's settings are read, checked, saved and reported on. Values or raw bytes
 * go into INI files in temporary folders, the functions under test read them, and the sentence
 * made for the user is compared with the expected text. The start-up tests keep one order:
 * checkSettingsFile looks at the file first, a QSettings is opened on what it leaves, and an
 * AppSettingsFile takes both for the later saves. Permissions that a test takes away are given
 * back before its temporary folder is deleted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <random>

#include "discovery/NodeList.h"
#include "protocol/WriteGuard.h"
#include "ui/AppSettings.h"
#include "ui/MainWindow.h"

using zeph::protocol::WriteGuard;
using zeph::ui::GuardSetting;
using zeph::ui::SettingsFileCheck;

// The write guard is one value for the whole process, so it is restored after each test here;
// otherwise a guard applied by one test would still be in use in the next.
class GuardSettingTest : public ::testing::Test {
protected:
    void TearDown() override { WriteGuard::restoreDefault(); }
    // Declared before settings, whose path is made from it. It is also destroyed after settings,
    // so the folder is still there when QSettings writes its last changes.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("zeph-config.conf"), QSettings::IniFormat};
};

TEST_F(GuardSettingTest, AValidValueReplacesTheGuardAnInvalidOneChangesNothing) {
    const auto builtIn = WriteGuard::current();
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Absent);
    EXPECT_EQ(WriteGuard::current(), builtIn);

    // 32 hex digits, the form that parseHex takes. The value in use is compared with the parsed
    // one, so both sides have gone through the same conversion.
    settings.setValue(zeph::ui::kWriteGuardKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Applied);
    EXPECT_EQ(WriteGuard::toHex(WriteGuard::current()), WriteGuard::toHex(
        *WriteGuard::parseHex("00112233445566778899aabbccddeeff")));

    // Back to the built-in guard first: the loop compares with builtIn, and the value applied
    // above would fail that comparison even if the bad ones changed nothing.
    WriteGuard::restoreDefault();
    // The first is too short, the second has the right length but starts with two letters that are
    // not hex digits. The empty string shows that a key with no text counts as Invalid, not as
    // Absent.
    for (const char* bad : {"0011", "zz112233445566778899aabbccddeeff", ""}) {
        settings.setValue(zeph::ui::kWriteGuardKey, bad);
        EXPECT_EQ(zeph::ui::applyWriteGuardSetting(settings), GuardSetting::Invalid) << bad;
        EXPECT_EQ(WriteGuard::current(), builtIn);
    }
}

// Absent and Applied give an empty text, which stands for no problem. Only Invalid gives a
// sentence, and it has to name the key, the file and the guard that is used instead.
TEST_F(GuardSettingTest, AnInvalidGuardIsReportedWithTheFileAndTheValueInUse) {
    const SettingsFileCheck check(settings.fileName());
    EXPECT_EQ(zeph::ui::settingsFileProblem(check, GuardSetting::Absent), "");
    EXPECT_EQ(zeph::ui::settingsFileProblem(check, GuardSetting::Applied), "");
    const QString problem = zeph::ui::settingsFileProblem(check, GuardSetting::Invalid);
    EXPECT_TRUE(problem.contains(zeph::ui::kWriteGuardKey)) << problem.toStdString();
    EXPECT_TRUE(problem.contains(settings.fileName())) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("the built-in write guard is in use")) << problem.toStdString();
}

TEST_F(GuardSettingTest, TheRdmSourceUidIsTakenWhenItIsOneAndReportedOtherwise) {
    // A missing key gives neither a UID nor the invalid flag, so that the default can be used
    // without a report. A key that is there but wrong sets the flag.
    EXPECT_FALSE(zeph::ui::sourceUidSetting(settings).uid);
    EXPECT_FALSE(zeph::ui::sourceUidSetting(settings).invalid);
    // Lower-case digits are accepted: 7ff5 is the manufacturer half and 0a4d0001 the device half
    // of the UID.
    settings.setValue(zeph::ui::kRdmSourceUidKey, "7ff5:0a4d0001");
    EXPECT_EQ(zeph::ui::sourceUidSetting(settings).uid, zeph::protocol::RdmUid(0x7FF5, 0x0A4D0001));
    // In turn: a wrong separator, a device half of nine digits instead of eight, the address that
    // RDM uses for all devices of one manufacturer and so no single sender's, and an empty value.
    for (const char* bad : {"7FF5-0A4D0001", "7FF5:0A4D00011", "7FF5:FFFFFFFF", ""}) {
        settings.setValue(zeph::ui::kRdmSourceUidKey, bad);
        const zeph::ui::SourceUidSetting setting = zeph::ui::sourceUidSetting(settings);
        EXPECT_FALSE(setting.uid) << bad;
        EXPECT_TRUE(setting.invalid) << bad;
    }
    // The last argument says that the source UID was invalid. With the guard Absent and no
    // unreadable lines in the check, the text is about the UID alone.
    const QString problem = zeph::ui::settingsFileProblem(SettingsFileCheck(settings.fileName()),
                                                          GuardSetting::Absent, true);
    EXPECT_TRUE(problem.startsWith("rdm/sourceUid in the settings file")) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("the one made from the interface's MAC address is in use"))
        << problem.toStdString();
}

TEST(SettingsFileProblemTest, NamesTheLinesThatCannotBeReadAndTheCopyKept) {
    const std::pair<QList<int>, const char*> cases[] = {
        {{3}, "Line 3 of the settings file /x/z.conf cannot be read and is left out; "},
        {{3, 7}, "Lines 3 and 7 of the settings file /x/z.conf cannot be read and are left out; "},
        {{1, 2, 4, 5, 6, 8, 9}, "Lines 1, 2, 4, 5, 6 and 2 more of the settings file /x/z.conf "},
    };
    for (const auto& [lines, start] : cases) {
        // The check is filled in by hand instead of by checkSettingsFile, so only the wording is
        // tested here.
        SettingsFileCheck check("/x/z.conf");
        check.unreadableLines = lines;
        check.keptAs = "/x/z.conf.bad";
        const QString problem = zeph::ui::settingsFileProblem(check, GuardSetting::Absent);
        EXPECT_TRUE(problem.startsWith(start)) << problem.toStdString();
        EXPECT_TRUE(problem.endsWith("the settings on its other lines are in use; the file as it "
                                     "was is kept as z.conf.bad beside it"))
            << problem.toStdString();
    }
}

TEST_F(GuardSettingTest, KeepPollingIsOnUnlessTheFileSwitchesItOff) {
    EXPECT_TRUE(zeph::ui::keepPollingSetting(settings));  // absent
    // Stored as strings, the form in which an INI file gives its values back; "0" switches polling
    // off just as "false" does.
    const std::pair<const char*, bool> cases[] = {{"false", false}, {"true", true}, {"0", false}};
    for (const auto& [stored, expected] : cases) {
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
    // The panel sets beside the table (a node open) or not.
    void openNode(bool open) {
        QWidget* shown = window.noSelectionHint();
        if (open) shown = window.deviceTabs();
        window.panelSets()->setCurrentWidget(shown);
    }
    // Declared before window, so it is destroyed after it and the table never holds a model that
    // is gone.
    QStandardItemModel model;
    zeph::ui::MainWindow window;
};

TEST_F(GuardSettingTest, TheWindowsLayoutComesBackAsTheUserLeftIt) {
    QList<int> splitterSizes;
    {
        LaidOutWindow left;
        left.window.resize(1200, 640);
        left.openNode(true);
        left.window.columnSplitter()->setSizes({520, 680});
        // Read back instead of taken as 520 and 680: QSplitter fits the requested sizes to the
        // width it has, so the real sizes can differ.
        splitterSizes = left.window.columnSplitter()->sizes();
        left.openNode(false);  // the table took the width when the program was left
        // resizeSection takes a logical index and moveSection takes visual ones. No column has
        // moved yet, so visual 4 is logical column 4; after the move logicalIndex(0) is 4, while
        // column 2 keeps its number and its width of 133.
        left.header()->resizeSection(2, 133);
        left.header()->moveSection(4, 0);
        left.header()->setSortIndicator(3, Qt::DescendingOrder);
        zeph::ui::saveWindowLayout(settings, left.window);
    }
    LaidOutWindow next;
    zeph::ui::restoreWindowLayout(settings, next.window);
    EXPECT_EQ(next.window.size(), QSize(1200, 640));
    // The sizes were taken with a node open, so they are compared in the same state; with the
    // panel closed the splitter shares out the width differently.
    next.openNode(true);
    EXPECT_EQ(next.window.columnSplitter()->sizes(), splitterSizes);
    EXPECT_EQ(next.header()->sectionSize(2), 133);
    EXPECT_EQ(next.header()->logicalIndex(0), 4);
    EXPECT_EQ(next.header()->sortIndicatorSection(), 3);
    EXPECT_EQ(next.header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// A layout saved before the Status column: the stored columns are found by
// identifier, the new column keeps its width and shows.
TEST_F(GuardSettingTest, AnOlderTablesLayoutGoesToTheSameColumnsByIdentifier) {
    using zeph::discovery::NodeList;
    // The position in this list is the old column number. It gives each column a width of its own,
    // from 50 for ipAddress to 56 for lastSeen, so a width that lands on the wrong column is
    // noticed.
    const QStringList older{"ipAddress", "deviceName", "model", "firmwareVersion",
                            "macAddress", "universes", "lastSeen"};
    {
        QStandardItemModel model(0, static_cast<int>(older.size()));
        QHeaderView header(Qt::Horizontal);
        header.setModel(&model);
        for (int column = 0; column < older.size(); ++column) header.resizeSection(column, 50 + column);
        header.setSortIndicator(static_cast<int>(older.indexOf("lastSeen")), Qt::DescendingOrder);
        // Written by hand, as no window with these columns can be built from today's NodeList. The
        // header state is stored together with the number of columns it was made for.
        settings.setValue(zeph::ui::kWindowLayoutGroup + "/nodeTable", header.saveState());
        settings.setValue(zeph::ui::kWindowLayoutGroup + "/nodeTableColumns", older.size());
    }
    NodeList nodes;
    zeph::ui::MainWindow window;
    window.deviceTable()->setModel(&nodes);
    QHeaderView* header = window.deviceTable()->horizontalHeader();
    const int status = static_cast<int>(NodeList::columnIdentifiers().indexOf("status"));
    // Taken before the restore, to show afterwards that the column missing from the stored layout
    // was left alone.
    const int built = header->sectionSize(status);
    zeph::ui::restoreWindowLayout(settings, window);
    for (int column = 0; column < older.size(); ++column) {
        EXPECT_EQ(header->sectionSize(static_cast<int>(NodeList::columnIdentifiers().indexOf(older[column]))),
                  50 + column)
            << older[column].toStdString();
    }
    EXPECT_EQ(header->sectionSize(status), built);
    EXPECT_FALSE(header->isSectionHidden(status));
    // The sort column is stored as number 6 and has to follow lastSeen to its present number, as
    // the widths do.
    EXPECT_EQ(header->sortIndicatorSection(), NodeList::columnIdentifiers().indexOf("lastSeen"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Saved again, the layout is of today's columns and comes back as it is.
    header->resizeSection(status, 77);
    zeph::ui::saveWindowLayout(settings, window);
    zeph::ui::MainWindow next;
    next.deviceTable()->setModel(&nodes);
    zeph::ui::restoreWindowLayout(settings, next);
    EXPECT_EQ(next.deviceTable()->horizontalHeader()->sectionSize(status), 77);
    // Still the 50 given to ipAddress in the old layout, now carried through two restores and one
    // save.
    EXPECT_EQ(next.deviceTable()->horizontalHeader()->sectionSize(0), 50);
}

TEST_F(GuardSettingTest, ALayoutItCannotUseLeavesTheWindowAsBuilt) {
    LaidOutWindow built;
    // The values to compare with are read before the restore, from the same window that is
    // restored later.
    const QSize size = built.window.size();
    const QList<int> sizes = built.window.columnSplitter()->sizes();
    const int width = built.header()->sectionSize(1);
    {
        // Five columns against seven in the window to be restored. The width of 211 must not reach
        // column 1 there.
        LaidOutWindow fewer(5);  // a table of another version
        fewer.header()->resizeSection(1, 211);
        zeph::ui::saveWindowLayout(settings, fewer.window);
    }
    // These two overwrite what saveWindowLayout has just stored, so they have to come after it.
    // Neither is a state that Qt's restore functions accept, so the window keeps its size and its
    // splitter.
    settings.setValue(zeph::ui::kWindowLayoutGroup + "/geometry", QByteArray("not a geometry"));
    settings.setValue(zeph::ui::kWindowLayoutGroup + "/nodeColumn", 42);
    zeph::ui::restoreWindowLayout(settings, built.window);
    EXPECT_EQ(built.window.size(), size);
    EXPECT_EQ(built.window.columnSplitter()->sizes(), sizes);
    EXPECT_EQ(built.header()->sectionSize(1), width);
}

// ---- The settings file's check at start-up ------------------------------------

namespace {

// ASSERT_ macros need a function that returns void, and they leave only that function: after a
// failure here the calling test goes on, marked as failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // The marker text keeps a file that cannot be opened from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The seed is fixed, so each call and each run gives the same bytes. With 4096 of them a byte
// value comes up 16 times on average, which is far from UTF-8 text.
QByteArray randomBytes() {
    std::mt19937 random(6454);
    QByteArray bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// As main() does: the check runs while QSettings holds the file as it was.
SettingsFileCheck checkAtStartUp(const QString& path) {
    return zeph::ui::checkSettingsFile(QSettings(path, QSettings::IniFormat));
}

// The saves of a run: Keep Polling switched off, then the layout at quit.
void saveAsARunDoes(zeph::ui::AppSettingsFile& file) {
    // Two saves, not one with both values, so that a test can tell a problem reported once from
    // one reported at each failed save.
    file.save([](QSettings& s) { s.setValue(zeph::ui::kKeepPollingKey, false); });
    file.save([](QSettings& s) { s.setValue(zeph::ui::kWindowLayoutGroup + "/geometry", "g"); });
}

// Whether writes still go in where the case took write permission away (root's do).
bool writesStillGoIn(const QString& path) {
    QFile file(path);
    // Append opens the file for writing without emptying it. A file that does not exist is passed
    // over, and then the folder alone decides.
    if (file.exists() && !file.open(QIODevice::Append)) return false;
    // Creating a file needs write permission on the folder, not on the settings file, so the
    // folder is tried as well. A locked file fails at the step above and a locked folder fails
    // here; true means that neither lock holds.
    QFile probe(QFileInfo(path).absolutePath() + "/probe");
    const bool written = probe.open(QIODevice::WriteOnly);
    probe.remove();
    return written;
}

QString notWritten(const QString& path) {
    return "The settings file " + path +
           " cannot be written; the window layout and Keep Polling will not be kept";
}

}  // namespace

TEST(IniTextCheckTest, NamesTheLinesIniFormatLeavesOutSplitAsIniFormatSplitsThem) {
    struct Case {
        const char* name;
        QByteArray text;
        QList<int> unreadable;
        bool hashComment = false;  // IniFormat flags these but reads the rest alike
    };
    const Case cases[] = {
        {"settings", "[discovery]\nkeepPolling=false\n", {}},
        {"a key without =", "[discovery]\nkeepPolling false\nb=1\n", {2}},
        {"a section without ]", "[discovery\nkeepPolling=false\n", {1}},
        {"comments and blanks", "; note\n\n  ;indented\n[a] x\nx=1 ; after\n\t\n", {}},
        {"# comment", "# note\n[a]\nx=1\n", {}, true},
        {"a quoted value over two lines", "x=\"two\nlines\"\nbad\n", {3}},
        {"a continued value", "x=a\\\nb\nbad\n", {3}},
        {"a quoted =", "[a]\n\"k=v\"\n", {2}},
        {"; ends a line", "x=1;y\nz;w=1\n", {2}},
        {"CRLF and CR breaks", "x=1\r\ny\r\n\rz=2\rbad", {2, 5}},
        {"byte order mark", "\xef\xbb\xbf" "bad\nx=1\n", {1}},
        {"several", "a\nb=1\nc\n[d\n", {1, 3, 4}},
    };
    QTemporaryDir dir;
    // Gives each case a file of its own, so that QSettings cannot answer with what it read for an
    // earlier one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zeph::ui::IniTextCheck check = zeph::ui::checkIniText(c.text);
        EXPECT_EQ(check.notText, "");
        EXPECT_EQ(check.unreadableLines, c.unreadable);
        // IniFormat finds a fault in the same texts.
        const QString path = dir.filePath(QString::number(++n));
        writeFile(path, c.text);
        QSettings settings(path, QSettings::IniFormat);
        settings.allKeys();  // sections are parsed when first used
        // The two have to agree in both directions: an error for each text with unreadable lines,
        // and none for the others. A # comment is the one exception, since checkIniText does not
        // count it as unreadable.
        EXPECT_EQ(settings.status() == QSettings::FormatError,
                  !c.unreadable.isEmpty() || c.hashComment);
    }
}

TEST(IniTextCheckTest, BytesThatAreNoTextAreNamedSo) {
    // The length 6 is given because a plain literal would end at the NUL. The byte e9 starts a
    // sequence of three bytes but a line break follows it, and ed a0 80 would be U+D800, which
    // UTF-8 does not allow. The last case is the same word in proper UTF-8.
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("x=1\n\0\n", 6), "it holds NUL bytes"},
        {"x=caf\xe9\n", "it is not UTF-8 text"},  // Latin-1
        {"x=\xed\xa0\x80\n", "it is not UTF-8 text"},  // a surrogate
        {"x=caf\xc3\xa9\n", ""},
    };
    // The text is printed as hex on a failure, as some of these bytes cannot be shown.
    for (const auto& [text, why] : cases)
        EXPECT_EQ(zeph::ui::checkIniText(text).notText, why) << text.toHex().toStdString();
}

TEST(SettingsFileCheckTest, AnUnreadableLineIsNamedTheOtherSettingsAreUsedAndACopyKeepsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zeph-config.conf");
    const QByteArray bytes = "[discovery]\nkeepPolling=false\nkeep polling off\n";
    writeFile(path, bytes);
    const SettingsFileCheck check = checkAtStartUp(path);
    const QSettings settings(path, QSettings::IniFormat);
    EXPECT_FALSE(zeph::ui::keepPollingSetting(settings));
    const QString problem = zeph::ui::settingsFileProblem(check, GuardSetting::Absent);
    EXPECT_TRUE(problem.startsWith("Line 3 of the settings file " + path + " cannot be read"))
        << problem.toStdString();
    // The built-in settings are named only when the whole file is unusable, and here its other
    // lines are in use.
    EXPECT_FALSE(problem.contains("built-in")) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("kept as zeph-config.conf.bad beside it"))
        << problem.toStdString();

    // A save rewrites the file without the line; the copy still has it.
    zeph::ui::AppSettingsFile file(settings, check, GuardSetting::Absent);
    saveAsARunDoes(file);
    EXPECT_EQ(readFile(path + ".bad"), bytes);
    EXPECT_FALSE(readFile(path).contains("keep polling off"));
}

// One case of a settings file that cannot be used at all. The defaults let a case give just its
// name and bytes; bytes is not used for a folder.
struct UnusableFile {
    const char* name;
    QByteArray bytes;
    enum Kind { Bytes, WithoutReadPermission, AFolder } kind = Bytes;
    int keptBefore = 0;  // .bad files there already
};

// GoogleTest finds this function through the argument's type, so it has to stay in the same
// namespace as the struct. Without it the parameter would be printed as raw bytes.
void PrintTo(const UnusableFile& c, std::ostream* out) { *out << c.name; }

// The n-th name a file that cannot be used is kept under: .bad, .bad.1, ...
QString keepName(const QString& path, int n) {
    // For n = 0 the name ends in .bad, for n = 2 in .bad.2.
    return path + ".bad" + (n == 0 ? QString() : QString(".%1").arg(n));
}

class UnusableFileTest : public ::testing::TestWithParam<UnusableFile> {
protected:
    void TearDown() override {
        // keptAs is empty if the test was skipped before it got that far; there is nothing to give
        // back then.
        if (!keptAs.isEmpty()) QFile::setPermissions(keptAs, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTemporaryDir dir;
    QString path = dir.filePath("zeph-config.conf");
    QString keptAs;
};

TEST_P(UnusableFileTest, IsKeptAsItIsBesideAndTheBuiltInSettingsAreUsed) {
    const UnusableFile& c = GetParam();
    QStringList earlier;
    // Takes the first names in the series. With two files there, .bad and .bad.1 are in use and
    // the check has to choose .bad.2.
    for (int n = 0; n < c.keptBefore; ++n) {
        earlier << keepName(path, n);
        writeFile(earlier.last(), "earlier " + QByteArray::number(n));
    }
    if (c.kind == UnusableFile::AFolder) {
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        writeFile(path, c.bytes);
    }
    if (c.kind == UnusableFile::WithoutReadPermission) {
        // Only after the bytes are in. The file can still be renamed, since that depends on the
        // permissions of its folder.
        QFile::setPermissions(path, QFile::WriteOwner);
        if (QFile(path).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this user (root) reads a file without read permission";
    }

    const SettingsFileCheck check = checkAtStartUp(path);
    keptAs = keepName(path, c.keptBefore);
    EXPECT_EQ(check.keptAs, keptAs);
    // The file is moved, not copied, unlike one with a few unreadable lines, which stays in its
    // place.
    EXPECT_FALSE(QFileInfo::exists(path));
    const QSettings settings(path, QSettings::IniFormat);
    // Polling is on although several of the cases store false: nothing is taken from the kept
    // file.
    EXPECT_TRUE(zeph::ui::keepPollingSetting(settings));
    const QString problem = zeph::ui::settingsFileProblem(check, GuardSetting::Absent);
    EXPECT_TRUE(problem.startsWith("The settings file " + path + " cannot be read ("))
        << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("; it is kept as " + QFileInfo(keptAs).fileName() +
                                 " beside it and the built-in settings are in use"))
        << problem.toStdString();

    // The saves go into a new file; the kept one is not touched.
    zeph::ui::AppSettingsFile file(settings, check, GuardSetting::Absent);
    saveAsARunDoes(file);
    // Saves that succeed neither add to the text from start-up nor clear it.
    EXPECT_EQ(file.problem(), problem);
    if (c.kind == UnusableFile::AFolder) {
        EXPECT_TRUE(QFileInfo(keptAs).isDir());
    } else {
        // The file without read permission was moved with its permissions, so the test has to be
        // allowed to read it before it can compare the bytes.
        QFile::setPermissions(keptAs, QFile::ReadOwner);
        EXPECT_EQ(readFile(keptAs), c.bytes);
    }
    // Exactly the two keys that saveAsARunDoes stores, so nothing from the old file has come over
    // into the new one.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).allKeys(),
              QStringList({zeph::ui::kKeepPollingKey, zeph::ui::kWindowLayoutGroup + "/geometry"}));
    for (int n = 0; n < c.keptBefore; ++n)
        EXPECT_EQ(readFile(earlier[n]), "earlier " + QByteArray::number(n));
}

// The name of a case becomes part of the test's name, so it may hold only letters, digits and
// underscores. In NulBytes the length 31 covers 12 and 18 bytes of text and a NUL after them;
// without a length the array would end before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFileTest,
    ::testing::Values(
        UnusableFile{"RandomBytes", randomBytes()},
        UnusableFile{"RandomBytesBesideTwoKeptFiles", randomBytes(), UnusableFile::Bytes, 2},
        UnusableFile{"NulBytes", QByteArray("[discovery]\nkeepPolling=false\n\0\0", 31)},
        UnusableFile{"NotUtf8", "[discovery]\nkeepPolling=false\nname=caf\xe9\n"},
        UnusableFile{"WithoutReadPermission", "[discovery]\nkeepPolling=false\n",
                     UnusableFile::WithoutReadPermission},
        UnusableFile{"AFolderInItsPlace", {}, UnusableFile::AFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// Three ways to make a save fail: the file itself is read-only, its folder takes no new files, or
// a plain file stands where the folder should be, so that the path cannot exist.
struct LockedFile {
    const char* name;
    enum Lock { ReadOnlyFile, ReadOnlyFolder, FolderIsAFile } lock;
};

void PrintTo(const LockedFile& c, std::ostream* out) { *out << c.name; }

class LockedFileTest : public ::testing::TestWithParam<LockedFile> {
protected:
    void TearDown() override {
        // Without write and execute permission on the folder, QTemporaryDir could not delete what
        // is in it. This runs before the member dir is destroyed.
        for (const QString& locked : {path, folder})
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir;
    QString folder = dir.filePath("zEPH");
    QString path = folder + "/zeph-config.conf";
};

TEST_P(LockedFileTest, IsReportedOnceAndLeftAsItIs) {
    const QByteArray bytes = "[discovery]\nkeepPolling=false\n";
    if (GetParam().lock == LockedFile::FolderIsAFile) {
        writeFile(folder, bytes);
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(path, bytes);
        const QString locked = GetParam().lock == LockedFile::ReadOnlyFile ? path : folder;
        // Execute permission stays, because without it the files in a folder cannot be reached and
        // the settings could not even be read.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        if (writesStillGoIn(path))
            GTEST_SKIP() << "this user (root) writes where permission is taken away";
    }

    const SettingsFileCheck check = checkAtStartUp(path);
    EXPECT_FALSE(check.writable);
    const QSettings settings(path, QSettings::IniFormat);
    zeph::ui::AppSettingsFile file(settings, check, GuardSetting::Absent);
    QStringList shown;
    file.showProblemOn([&shown](const QString& problem) { shown << problem; });
    saveAsARunDoes(file);
    // The check already knew that the file is not writable, so the two failed saves add no second
    // message.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], notWritten(path));
    // With a plain file in the folder's place there is no settings file to read. In the other
    // cases the settings are still used and the bytes stay as they were.
    if (GetParam().lock != LockedFile::FolderIsAFile) {
        EXPECT_FALSE(zeph::ui::keepPollingSetting(settings));
        EXPECT_EQ(readFile(path), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedFileTest,
                         ::testing::Values(LockedFile{"ReadOnlyFile", LockedFile::ReadOnlyFile},
                                           LockedFile{"ReadOnlyFolder", LockedFile::ReadOnlyFolder},
                                           LockedFile{"FolderIsAFile", LockedFile::FolderIsAFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppSettingsFileTest, TheFirstSaveThatFailsIsReportedOnceAfterWhatStartUpFound) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("zEPH");
    const QString path = folder + "/zeph-config.conf";
    ASSERT_TRUE(QDir().mkpath(folder));
    const SettingsFileCheck check = checkAtStartUp(path);
    // The file does not exist yet; a folder in which it can be created is enough to count as
    // writable.
    ASSERT_TRUE(check.writable);
    // The guard is passed as Invalid although no file holds one, to have a start-up problem to
    // which the later failure is added.
    zeph::ui::AppSettingsFile file(QSettings(path, QSettings::IniFormat), check,
                                   GuardSetting::Invalid);
    QStringList shown;
    file.showProblemOn([&shown](const QString& problem) { shown << problem; });
    // The function passed in is called at once with the problem already known, before any save.
    ASSERT_EQ(shown.size(), 1);  // the write guard
    file.save([](QSettings& s) { s.setValue(zeph::ui::kKeepPollingKey, false); });
    // A new QSettings reads the file again, which shows that the save reached it.
    EXPECT_FALSE(zeph::ui::keepPollingSetting(QSettings(path, QSettings::IniFormat)));
    EXPECT_EQ(shown.size(), 1);

    // The folder goes and a plain file takes its name: no save can go in.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "");
    saveAsARunDoes(file);
    ASSERT_EQ(shown.size(), 2);
    // The second message repeats the first and adds the failed save to it, so whoever sees only
    // the latest text misses nothing. Both saves fail, but only the first one reports.
    EXPECT_EQ(shown[1], shown[0] + ". " + notWritten(path));
    EXPECT_EQ(file.problem(), shown[1]);
}
