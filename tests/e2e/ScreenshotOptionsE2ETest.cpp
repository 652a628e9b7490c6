// The documentation options of the real program (--screenshot, --quit-after,
// --select, --tab) on the default rig: the node opened on the tab asked for,
// a tab the node does not show refused, the picture saved.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "RigControl.h"

namespace zeph::testing {
namespace {

// Runs the built program as a child process and judges it from outside, by its exit code, its two
// output streams and the picture it leaves. runProgram fills a ProgramRun for the tests to check,
// with a temporary directory from the test as configuration home. The first test needs the rig and
// resets it beforehand; the second runs without one.
struct ProgramRun {
    // Stays -1 when the program had to be killed, which matches neither expected code, 0 or 2.
    int exitCode = -1;
    QString out, err;
};

ProgramRun runProgram(const QStringList& args, const QString& configHome) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZEPH_CONFIG_PROGRAM), args);
    ProgramRun run;
    // Longer than the longest --quit-after used here, 10 s. The second wait lets the killed
    // process end before its QProcess is destroyed.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished(2000);
        run.err = QStringLiteral("did not quit");
        return run;
    }
    run.exitCode = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(ScreenshotOptionsE2ETest, OpensTheSelectedNodeOnTheTabAskedFor) {
    if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
    ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* node;
        const char* tab;
        const char* shown;    // the tab line at quitting
        const char* refused;  // on standard error, or nullptr
    };
    const Case cases[] = {
        {"10.77.0.11", "1", "DMX Ports tab shown", nullptr},         // zEPH4 PRO
        {"10.77.0.11", "2", "Fixtures tab shown", nullptr},
        {"10.77.0.15", "2", "Pixel Outputs tab shown", nullptr},     // VoXIR4 PRO
        {"10.77.0.10", "3", "Network tab shown", "shows no tab 3"},  // legacy zEPH4: no recorder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " tab " + c.tab);
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        QFile::remove(shot);
        const ProgramRun run = runProgram({"--screenshot", shot, "--quit-after", "4.5", "--select",
                                    c.node, "--tab", c.tab},
                                   dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("6 nodes listed")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.shown)) << run.out.toStdString();
        if (c.refused) {
            EXPECT_TRUE(run.err.contains(c.refused)) << run.err.toStdString();
        }
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

// --patch runs Discover All over the default rig and photographs the patch
// window: its eleven fixtures, the deliberate overlap on FOH Bridge's port 1
// marked as one clash naming the other fixture.
TEST(ScreenshotOptionsE2ETest, ThePatchWindowMarksTheRigsClash) {
    if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
    ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.filePath(QStringLiteral("patch.png"));
    const ProgramRun run =
        runProgram({"--screenshot", shot, "--quit-after", "10", "--patch"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("patch: 11 fixtures \u00b7 1 clash")) << run.out.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

// The start-up alert (port held without sharing) runs a loop of its own:
// the options act inside it, and the picture shows the alert.
TEST(ScreenshotOptionsE2ETest, QuitsAndPhotographsWhileTheStartupAlertIsOpen) {
    if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 6454, QAbstractSocket::DontShareAddress));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.filePath(QStringLiteral("alert.png"));
    const ProgramRun run = runProgram({"--screenshot", shot, "--quit-after", "2"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("0 nodes listed")) << run.out.toStdString();
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    // Across the middle of the empty (white) table the alert's face lies over it.
    int covered = 0;
    for (int x = 20; x < picture.width() - 20; ++x)
        covered += picture.pixelColor(x, picture.height() / 2) != QColor(Qt::white);
    EXPECT_GT(covered, picture.width() / 4) << "no alert drawn over the table";
}

TEST(ScreenshotOptionsE2ETest, ATabThatIsNoIndexIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* tab : {"x", "-1"}) {
        // The 10 s bound a run in which the value is accepted; exit code 2 marks the refusal.
        const ProgramRun run = runProgram({"--tab", tab, "--quit-after", "10"}, dir.path());
        EXPECT_EQ(run.exitCode, 2) << tab;
        EXPECT_TRUE(run.err.contains("--tab takes a tab's index")) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace zeph::testing
