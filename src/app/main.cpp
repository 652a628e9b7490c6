// zeph-config: finds and configures the maker's Art-Net nodes on UDP 6454.

#include <QApplication>
#include <QPushButton>
#include <QCommandLineParser>
#include <QAction>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "commands/RigCommandLine.h"
#include "ui/AppDelegate.h"
#include "ui/AppIcon.h"
#include "ui/AppSettings.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxAlerts.h"
#include "ui/PatchWindow.h"

namespace {

// Demo and documentation aids: a screenshot of the window after some seconds,
// optionally with one listed node opened first, on one of its tabs.
struct Snapshot {
    QString file;
    double quitAfterSeconds = 0;
    QString select;  // a node's IP address or a table row
    int tab = -1;    // a tab of the opened node's panel set; -1: the first
    bool patch = false;  // the patch window shown (Discover All run), and photographed
    QString comparison;  // a rig file compared with once the scan window has ended
};

// The jobs that run without a window.
struct RigJob {
    QString saveRig;
    QString compareRig;
    QString interfaceAddress;
};

struct Options {
    Snapshot snapshot;
    RigJob rig;
};

// The opened node's settings replies arrive within this long of the
// selection and show the tabs their records fill.
constexpr int kTabAfterSelectionMs = 500;

// The tabs of the panel set shown, or nullptr while no node is open.
QTabWidget* shownTabs(const zeph::ui::MainWindow& window) {
    // The tab widgets are themselves pages of the stack, so comparing pointers tells which set is
    // in front. For any other page the result is nullptr, which both callers test for.
    const QWidget* shown = window.panelSets()->currentWidget();
    if (shown == window.deviceTabs()) return window.deviceTabs();
    if (shown == window.voxirDeviceTabs()) return window.voxirDeviceTabs();
    return nullptr;
}

// The program's name, version and the name its dialogues carry.
void setIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("zEPH"));
    QCoreApplication::setApplicationName(QStringLiteral("zeph-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZEPH_VERSION));
}

// True when one of the options is given: --help, --version and the rig
// jobs run without a display, answered before the QApplication, which
// needs one, is made.
bool given(int argc, char** argv, std::initializer_list<const char*> options) {
    for (int i = 1; i < argc; ++i) {
        const QLatin1String arg(argv[i]);
        if (arg == QLatin1String("--")) break;
        for (const char* option : options) {
            const QLatin1String name(option);
            if (arg == name ||
                (arg.startsWith(name) && arg.size() > name.size() && arg[name.size()] == '='))
                return true;
        }
    }
    return false;
}

bool printsOnly(int argc, char** argv) {
    return given(argc, argv, {"-h", "--help", "--help-all", "-?", "-v", "--version"});
}

bool runsWithoutWindow(int argc, char** argv) {
    return given(argc, argv, {"--save-rig", "--compare-rig"});
}

Options parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("zEPH Configuration"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a PNG of the window to <file>."),
                                        QStringLiteral("file"));
    const QCommandLineOption quitAfter(
        QStringLiteral("quit-after"),
        QStringLiteral("Quit after <seconds> (taking the screenshot first)."),
        QStringLiteral("seconds"));
    const QCommandLineOption select(QStringLiteral("select"),
                                    QStringLiteral("Open the node with this IP address (or in "
                                                   "this table row) once the scan window has "
                                                   "ended."),
                                    QStringLiteral("node"));
    const QCommandLineOption tab(QStringLiteral("tab"),
                                 QStringLiteral("Then show this tab of the node's panel set "
                                                "(0 is Network)."),
                                 QStringLiteral("index"));
    const QCommandLineOption patch(QStringLiteral("patch"),
                                   QStringLiteral("Show the patch window once the scan window has "
                                                  "ended and run Discover All; the screenshot is "
                                                  "of the patch window."));
    const QCommandLineOption comparison(
        QStringLiteral("show-comparison"),
        QStringLiteral("Compare with the rig file <file> once the scan window has ended, in the "
                       "window (for screenshots)."),
        QStringLiteral("file"));
    const QCommandLineOption saveRig(
        QStringLiteral("save-rig"),
        QStringLiteral("Without a window: scan, read every node and save the rig to <file>. Exit "
                       "status 0 when every node was saved, 1 when some did not answer, 2 when "
                       "nothing was written."),
        QStringLiteral("file"));
    const QCommandLineOption compareRig(
        QStringLiteral("compare-rig"),
        QStringLiteral("Without a window: scan, read every node and print how the rig differs "
                       "from <file>. Exit status 0 when every node is the same, 1 otherwise, 2 "
                       "when the file cannot be read."),
        QStringLiteral("file"));
    const QCommandLineOption interface(
        QStringLiteral("interface"),
        QStringLiteral("With --save-rig or --compare-rig: scan on the interface with this IPv4 "
                       "address (default: the first listed)."),
        QStringLiteral("address"));
    parser.addOptions(
        {screenshot, quitAfter, select, tab, patch, comparison, saveRig, compareRig, interface});
    parser.process(app);
    Options options;
    options.rig = {parser.value(saveRig), parser.value(compareRig), parser.value(interface)};
    Snapshot& s = options.snapshot;
    s.file = parser.value(screenshot);
    s.quitAfterSeconds = parser.value(quitAfter).toDouble();
    s.select = parser.value(select);
    s.patch = parser.isSet(patch);
    s.comparison = parser.value(comparison);
    if (parser.isSet(tab)) {
        bool number = false;
        s.tab = parser.value(tab).toInt(&number);
        if (!number || s.tab < 0) {
            std::fprintf(stderr, "zeph-config: --tab takes a tab's index, 0 or more\n");
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (printsOnly(argc, argv)) {
        const QCoreApplication core(argc, argv);
        setIdentity();
        parseOptions(core);  // prints and exits
        return 0;
    }
    if (runsWithoutWindow(argc, argv)) {
        const QCoreApplication core(argc, argv);
        setIdentity();
        const RigJob job = parseOptions(core).rig;
        if (!job.saveRig.isEmpty() && !job.compareRig.isEmpty()) {
            std::fprintf(stderr, "zeph-config: --save-rig and --compare-rig are one job each\n");
            return 2;
        }
        using zeph::commands::RigCommandLine;
        const bool save = !job.saveRig.isEmpty();
        return RigCommandLine(save ? RigCommandLine::Job::SaveRig : RigCommandLine::Job::CompareRig,
                              save ? job.saveRig : job.compareRig, job.interfaceAddress)
            .exec();
    }
    QApplication app(argc, argv);
    setIdentity();
    QApplication::setApplicationDisplayName(QStringLiteral("zEPH Configuration"));
    QApplication::setDesktopFileName(QStringLiteral(ZEPH_APP_ID));
    QApplication::setWindowIcon(zeph::ui::applicationIcon(QStringLiteral(ZEPH_APP_ID)));

    // Checked, and moved aside if it cannot be used, before it is read.
    const zeph::ui::SettingsFileCheck settingsCheck = zeph::ui::checkSettingsFile(QSettings());
    const QSettings settings;
    const zeph::ui::SourceUidSetting sourceUid = zeph::ui::sourceUidSetting(settings);
    zeph::ui::AppSettingsFile settingsFile(settings, settingsCheck,
                                           zeph::ui::applyWriteGuardSetting(settings),
                                           sourceUid.invalid);
    const Snapshot snapshot = parseOptions(app).snapshot;

    zeph::ui::AppDelegate::Platform platform = zeph::ui::AppDelegate::systemPlatform();
    platform.keepPolling = zeph::ui::keepPollingSetting(settings);
    platform.rdmSourceUid = sourceUid.uid;
    // The nodes answer while the window is being built.
    platform.startupPoll = zeph::discovery::sendStartupPoll(*platform.lister, platform.linkFactory);
    zeph::ui::AppDelegate delegate(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    zeph::ui::MainWindow& window = delegate.window();
    QObject::connect(window.keepPollingItem(), &QAction::toggled, &app, [&settingsFile](bool on) {
        settingsFile.save([on](QSettings& s) { s.setValue(zeph::ui::kKeepPollingKey, on); });
    });
    zeph::ui::restoreWindowLayout(settings, window);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&settingsFile, &window] {
        settingsFile.save([&window](QSettings& s) { zeph::ui::saveWindowLayout(s, window); });
    });
    window.show();
    settingsFile.showProblemOn([&delegate](const QString& problem) {
        std::fprintf(stderr, "zeph-config: %s\n", qPrintable(problem));
        delegate.showSettingsFileProblem(problem);
    });
    // Set before the start, whose alert (port in use) may run its own loop:
    // the timer fires inside it as well, and the picture shows the alert.
    bool quitting = false;
    if (snapshot.quitAfterSeconds > 0) {
        QTimer::singleShot(static_cast<int>(snapshot.quitAfterSeconds * 1000), &app, [&] {
            zeph::ui::PatchWindow& patch = window.patchWindow();
            QWidget& shown = snapshot.patch ? static_cast<QWidget&>(patch) : window;
            if (!snapshot.file.isEmpty() &&
                !zeph::ui::MessageBoxAlerts::grabWithAlert(shown).save(snapshot.file))
                std::fprintf(stderr, "zeph-config: cannot save %s\n", qPrintable(snapshot.file));
            std::printf("zeph-config: %d nodes listed\n", delegate.discovery().nodes().size());
            if (snapshot.patch)
                std::printf("zeph-config: patch: %s\n", qPrintable(patch.countText()));
            if (const QTabWidget* tabs = shownTabs(window)) {
                std::printf("zeph-config: %s tab shown\n",
                            qPrintable(tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&'))));
            }
            std::fflush(stdout);
            quitting = true;
            // exit(), not quit(): quit() does nothing before exec() has begun,
            // and exit() ends an alert's loop too.
            QCoreApplication::exit(0);
        });
    }
    delegate.start();
    if (quitting) return 0;  // quit while the start-up alert was open

    const int selectAtMs = zeph::discovery::Discovery::kScanWindowMs + 300;
    if (!snapshot.select.isEmpty()) {
        QTimer::singleShot(selectAtMs, &app, [&] {
            const auto& nodes = delegate.discovery().nodes();
            const int row = snapshot.select.contains(QLatin1Char('.'))
                                ? nodes.indexOf(snapshot.select)
                                : snapshot.select.toInt();
            delegate.discoveryWindow().selectNode(row);
        });
    }
    if (snapshot.patch) {
        QTimer::singleShot(selectAtMs, &app, [&window] {
            zeph::ui::PatchWindow& patch = window.patchWindow();
            patch.showWindow();
            if (patch.discoverAllButton()->isEnabled()) patch.discoverAllButton()->click();
        });
    }
    if (!snapshot.comparison.isEmpty()) {
        QTimer::singleShot(selectAtMs, &app,
                           [&] { delegate.rigCompare().compareWith(snapshot.comparison); });
    }
    if (snapshot.tab >= 0) {
        QTimer::singleShot(selectAtMs + kTabAfterSelectionMs, &app, [&] {
            QTabWidget* tabs = shownTabs(window);
            if (tabs && tabs->isTabVisible(snapshot.tab)) {
                tabs->setCurrentIndex(snapshot.tab);
            } else {
                std::fprintf(stderr, "zeph-config: no node is open, or it shows no tab %d\n", snapshot.tab);
            }
        });
    }
    return QApplication::exec();
}
