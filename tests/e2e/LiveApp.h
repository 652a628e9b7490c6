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
#include <QProcess>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "RigControl.h"
#include "commands/AppFixture.h"
#include "support/ScriptedAlerts.h"
#include "ui/AppDelegate.h"
#include "ui/MainWindow.h"

namespace zeph::testing {

// A rig node (by rig index, address or MAC address) and its parts.
inline QJsonObject rigNode(const QString& selector) {
    const QJsonArray nodes = RigControl::query("dump " + selector).value("nodes").toArray();
    return nodes.isEmpty() ? QJsonObject{} : nodes.first().toObject();
}
// A dumped node's record of a generation ("legacy", "extended") as bytes.
inline QByteArray recordOf(const QJsonObject& node, const QString& generation) {
    const QJsonObject records = node.value("records").toObject();
    return QByteArray::fromHex(records.value(generation).toObject().value("hex").toString().toLatin1());
}
inline QByteArray rigRecord(const QString& selector, const QString& generation) {
    return recordOf(rigNode(selector), generation);
}
inline QJsonArray rigEvents(const QString& selector) {
    return rigNode(selector).value("events").toArray();
}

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
    LiveApp() { app = startApp(ui::AppDelegate::systemPlatform(), alerts, &dialogs, &rigDialogs); }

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
    // Picks the item as the user does: the pop-up then emits activated.
    void choose(const char* popUp, const QString& title) {
        auto* box = w<QComboBox>(popUp);
        const int index = box->findText(title);
        ASSERT_GE(index, 0) << popUp << ": " << title.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Works on the interface with this address (a new endpoint and scan).
    void useInterface(const QString& address) {
        auto* ipSelect = w<QComboBox>("ipSelect");
        const int index = ipSelect->findText(address + " ", Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << address.toStdString();
        ipSelect->setCurrentIndex(index);
        app->discovery().interfaceIPSelector();
    }

    bool listed(const QString& ip, int timeoutMs = 8000) {
        return QTest::qWaitFor([&] { return app->discovery().nodes().indexOf(ip) >= 0; },
                               timeoutMs);
    }
    // Selects the node and waits until its settings record has arrived
    // (and filled the panels).
    bool open(const QString& ip) {
        if (!listed(ip)) return false;
        app->discoveryWindow().selectNode(app->discovery().nodes().indexOf(ip));
        protocol::ArtNetNode* node = app->discovery().selectedNode();
        return node && QTest::qWaitFor(
                           [&] { return node->settingsValid() || node->settingsNewValid(); }, 5000);
    }
    // Selects a pixel controller and waits until both of its records have
    // arrived, which enables both apply buttons.
    bool openController(const QString& ip) {
        return open(ip) && QTest::qWaitFor(
                               [&] {
                                   return w<QAbstractButton>("voxirApply")->isEnabled() &&
                                          w<QAbstractButton>("voxirPortAApply")->isEnabled();
                               },
                               5000);
    }

    // Waits (bounded) until the status line's message starts with `text`.
    bool status(const QString& text, int timeoutMs = 5000) {
        return QTest::qWaitFor(
            [&] { return app->window().statusLine()->currentMessage().startsWith(text); },
            timeoutMs);
    }
    QString status() const { return app->window().statusLine()->currentMessage(); }

    testing::ScriptedAlerts* alerts = nullptr;
    testing::ScriptedFileDialogs* dialogs = nullptr;
    testing::ScriptedRigDialogs* rigDialogs = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
};

// A second usable interface on the computer side, for as long as it lives.
class SecondInterface {
public:
    SecondInterface() {
        run({"link", "add", "zeph9", "type", "veth", "peer", "name", "zeph9p"});
        run({"addr", "add", "10.99.0.1/24", "broadcast", "10.99.0.255", "dev", "zeph9"});
        run({"link", "set", "zeph9p", "up"});
        run({"link", "set", "zeph9", "up"});
    }
    ~SecondInterface() { run({"link", "del", "zeph9"}); }

private:
    static void run(const QStringList& args) { QProcess::execute("ip", args); }
};

// Waits (bounded) until the rig's record differs from before; answers it.
inline QByteArray changedRecord(const QString& selector, const char* generation,
                                const QByteArray& before, int timeoutMs = 3000) {
    QByteArray now;
    const bool changed = QTest::qWaitFor(
        [&] {
            now = rigRecord(selector, generation);
            return now != before;
        },
        timeoutMs);
    EXPECT_TRUE(changed) << "the rig's record stayed as it was";
    return now;
}

}  // namespace zeph::testing
