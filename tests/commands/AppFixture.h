#pragma once
// The application on the real main window with a fake endpoint, scripted
// alerts and a fixed interface list; nodes answer through the fake endpoint.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "support/FakeDatagramLink.h"
#include "support/FakeUpload.h"
#include "support/Outlets.h"
#include "support/ScriptedAlerts.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedRigDialogs.h"
#include "discovery/TestPackets.h"
#include "panels/SettingsRecords.h"  // tests/panels
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

namespace zeph::testing {

// An interface with a /24 subnet.
inline discovery::InterfaceEntry interfaceEntry(const QString& name, const QString& address) {
    return ethernet(name, address, "255.255.255.0", address.section('.', 0, 2) + ".255");
}

// The application on the main window with scripted alerts and file
// dialogues, started.
inline std::unique_ptr<ui::AppDelegate> startApp(
    ui::AppDelegate::Platform platform, testing::ScriptedAlerts*& alerts,
    testing::ScriptedFileDialogs** dialogs = nullptr,
    testing::ScriptedRigDialogs** rigDialogs = nullptr) {
    auto scripted = std::make_unique<testing::ScriptedAlerts>();
    alerts = scripted.get();
    platform.alerts = std::move(scripted);
    auto files = std::make_unique<testing::ScriptedFileDialogs>();
    if (dialogs) *dialogs = files.get();
    platform.fileDialogs = std::move(files);
    auto rig = std::make_unique<testing::ScriptedRigDialogs>();
    if (rigDialogs) *rigDialogs = rig.get();
    platform.rigDialogs = std::move(rig);
    auto app = std::make_unique<ui::AppDelegate>(std::make_unique<ui::MainWindow>(),
                                                 std::move(platform));
    app->start();
    return app;
}

// Rows the node table shows (a burst's rows reach it a little after the list).
inline int tableRows(ui::AppDelegate& app) {
    return app.window().deviceTable()->model()->rowCount();
}

class AppFixture : public ::testing::Test {
protected:
    void start(QList<discovery::InterfaceEntry> interfaces = {interfaceEntry("eth0", "192.168.1.20")}) {
        ui::AppDelegate::Platform platform;
        platform.lister = std::make_unique<discovery::FixedInterfaceLister>(std::move(interfaces));
        platform.answerMs = answerMs;
        platform.rdmTiming = rdmTiming;
        platform.keepPollingMs = keepPollingMs;
        platform.uploads = uploads.factory();
        platform.linkFactory = [this] {
            auto fake = std::make_unique<testing::FakeDatagramLink>();
            link = fake.get();
            return fake;
        };
        app = startApp(std::move(platform), alerts, &dialogs, &rigDialogs);
    }

    // Lists the node and selects it; its settings reply (if any) arrives.
    // Sends and alerts start afresh afterwards.
    void open(const PollReply& reply, const QByteArray& settings = {}) {
        list(reply);
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(reply.ip));
        if (!settings.isEmpty()) link->inject(settings, reply.ip);
        link->clearSent();
        alerts->clear();
    }
    void list(const PollReply& reply) { link->inject(reply.bytes(), reply.ip); }

    // Replaces a field's text as the user does: selects it all and types over it.
    void typeInto(const char* name, const QString& keys) {
        auto* field = app->window().findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr) << name;
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }
    void click(const char* name) {
        auto* button = app->window().findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // The messages of the alerts shown, in order.
    QStringList messages() const {
        QStringList m;
        for (const discovery::Alert& a : alerts->shown()) m << a.message;
        return m;
    }
    QAction* broadcastItem() { return app->window().findChild<QAction*>("settingsBroadcast"); }
    const QList<testing::FakeDatagramLink::Sent>& sent() { return link->sent(); }
    // What was sent apart from the requests that read a settings write back.
    QList<testing::FakeDatagramLink::Sent> writes() {
        QList<testing::FakeDatagramLink::Sent> kept;
        for (const auto& s : link->sent()) {
            const std::uint16_t op = opCodeOf(s.datagram);
            const bool readBack = (op == 0xF8F0 || op == 0xF8F1 || op == 0xFAF0) &&
                                  s.datagram.size() > 12 && s.datagram[12] == 0;
            if (!readBack) kept << s;
        }
        return kept;
    }

    int answerMs = commands::WriteConfirmation::kAnswerMs;  // of the write read-back
    int keepPollingMs = discovery::KeepPolling::kIntervalMs;
    testing::FakeUploads uploads;  // the firmware uploads the application starts
    rdm::PortSession::Timing rdmTiming;  // of every RDM request
    testing::FakeDatagramLink* link = nullptr;
    testing::ScriptedAlerts* alerts = nullptr;
    testing::ScriptedFileDialogs* dialogs = nullptr;
    testing::ScriptedRigDialogs* rigDialogs = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

}  // namespace zeph::testing
