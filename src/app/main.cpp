// zeph-config: finds and configures the maker's Art-Net nodes on UDP 6454.

#include <QApplication>
#include <QCommandLineParser>
#include <QAction>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "ui/AppDelegate.h"
#include "ui/AppSettings.h"
#include "ui/MainWindow.h"

namespace {

// Demo and documentation aids: a screenshot of the window after some seconds,
// optionally with one listed node opened first.
struct Snapshot {
    QString file;
    double quitAfterSeconds = 0;
    QString select;  // a node's IP address or a table row
};

Snapshot parseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("zEPH Configuration"));
    parser.addHelpOption();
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
    parser.addOptions({screenshot, quitAfter, select});
    parser.process(app);
    Snapshot s;
    s.file = parser.value(screenshot);
    s.quitAfterSeconds = parser.value(quitAfter).toDouble();
    s.select = parser.value(select);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("zEPH"));
    QApplication::setApplicationName(QStringLiteral("zeph-config"));
    QApplication::setDesktopFileName(QStringLiteral(ZEPH_APP_ID));

    const QSettings settings;
    const QString settingsProblem =
        zeph::ui::settingsFileProblem(settings, zeph::ui::applyWriteGuardSetting(settings));
    if (!settingsProblem.isEmpty())
        std::fprintf(stderr, "zeph-config: %s\n", qPrintable(settingsProblem));
    const Snapshot snapshot = parseOptions(app);

    zeph::ui::AppDelegate::Platform platform = zeph::ui::AppDelegate::systemPlatform();
    platform.keepPolling = zeph::ui::keepPollingSetting(settings);
    // The nodes answer while the window is being built.
    platform.startupPoll = zeph::discovery::sendStartupPoll(*platform.lister, platform.linkFactory);
    zeph::ui::AppDelegate delegate(std::make_unique<zeph::ui::MainWindow>(), std::move(platform));
    zeph::ui::MainWindow& window = delegate.window();
    QObject::connect(window.keepPollingItem(), &QAction::toggled, &app, [](bool on) {
        QSettings().setValue(zeph::ui::kKeepPollingKey, on);
    });
    window.show();
    delegate.showSettingsFileProblem(settingsProblem);
    delegate.start();

    if (!snapshot.select.isEmpty()) {
        QTimer::singleShot(zeph::discovery::Discovery::kScanWindowMs + 300, &app, [&] {
            const auto& nodes = delegate.discovery().nodes();
            const int row = snapshot.select.contains(QLatin1Char('.'))
                                ? nodes.indexOf(snapshot.select)
                                : snapshot.select.toInt();
            delegate.discoveryWindow().selectNode(row);
        });
    }
    if (snapshot.quitAfterSeconds > 0) {
        QTimer::singleShot(static_cast<int>(snapshot.quitAfterSeconds * 1000), &app, [&] {
            if (!snapshot.file.isEmpty() && !window.grab().save(snapshot.file))
                std::fprintf(stderr, "zeph-config: cannot save %s\n", qPrintable(snapshot.file));
            std::printf("zeph-config: %d nodes listed\n", delegate.discovery().nodes().size());
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
