#pragma once
// The application with its real controller and UDP endpoint on the computer
// side of scripts/privnet (alerts scripted), and the rig's control socket.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalSocket>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "discovery/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

namespace zeph::testing {

// The rig's control socket ($NODESIM_CONTROL): one command, one JSON answer.
class RigControl {
public:
    static bool available() { return !qEnvironmentVariableIsEmpty("NODESIM_CONTROL"); }

    QJsonObject query(const QString& command) const {
        QLocalSocket socket;
        socket.connectToServer(qEnvironmentVariable("NODESIM_CONTROL"));
        if (!socket.waitForConnected(5000)) return {};
        socket.write(command.toUtf8() + '\n');
        QByteArray answer;
        while (!answer.endsWith('\n') && socket.waitForReadyRead(5000)) answer += socket.readAll();
        return QJsonDocument::fromJson(answer).object();
    }
    // A node by rig index, address or MAC address.
    QJsonObject node(const QString& selector) const {
        return query("dump " + selector).value("nodes").toArray().first().toObject();
    }
    // The node's record of a generation ("legacy", "extended") as bytes.
    QByteArray record(const QString& selector, const char* generation) const {
        const QJsonObject records = node(selector).value("records").toObject();
        return QByteArray::fromHex(
            records.value(generation).toObject().value("hex").toString().toLatin1());
    }
    QJsonArray events(const QString& selector) const {
        return node(selector).value("events").toArray();
    }
    void reset() const { query("reset"); }
};

// The events of a node whose description starts with what.
inline QJsonArray eventsOf(const QJsonArray& events, const QString& what) {
    QJsonArray found;
    for (const QJsonValue& e : events) {
        if (e.toObject().value("what").toString().startsWith(what)) found.append(e);
    }
    return found;
}

class LiveApp {
public:
    LiveApp() {
        ui::AppDelegate::Platform platform = ui::AppDelegate::systemPlatform();
        auto scripted = std::make_unique<discovery::ScriptedAlerts>();
        alerts = scripted.get();
        platform.alerts = std::move(scripted);
        app = std::make_unique<ui::AppDelegate>(std::make_unique<ui::MainWindow>(),
                                                std::move(platform));
        app->start();
    }

    template <typename T = QWidget>
    T* w(const char* name) {
        T* widget = app->window().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { w<QAbstractButton>(name)->click(); }
    void type(const char* name, const QString& keys) {
        auto* field = w<QLineEdit>(name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }
    void choose(const char* popUp, const QString& title) {
        auto* box = w<QComboBox>(popUp);
        box->setCurrentIndex(box->findText(title));
    }

    bool listed(const QString& ip, int timeoutMs = 8000) {
        return QTest::qWaitFor([&] { return app->discovery().nodes().indexOf(ip) >= 0; },
                               timeoutMs);
    }
    // Selects the node and waits until its settings record has arrived
    // (and filled the panels).
    bool open(const QString& ip) {
        if (!listed(ip)) return false;
        w<QTableView>("deviceTable")->selectRow(app->discovery().nodes().indexOf(ip));
        protocol::ArtNetNode* node = app->discovery().selectedNode();
        return node && QTest::qWaitFor(
                           [&] { return node->settingsValid() || node->settingsNewValid(); }, 5000);
    }

    discovery::ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

// Waits (bounded) until the rig's record differs from before; answers it.
inline QByteArray changedRecord(const RigControl& rig, const QString& selector,
                                const char* generation, const QByteArray& before,
                                int timeoutMs = 3000) {
    QByteArray now = rig.record(selector, generation);
    QTest::qWaitFor(
        [&] {
            now = rig.record(selector, generation);
            return now != before;
        },
        timeoutMs);
    return now;
}

}  // namespace zeph::testing
