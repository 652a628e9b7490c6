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
// The node's record of a generation ("legacy", "extended") as bytes.
inline QByteArray rigRecord(const QString& selector, const char* generation) {
    const QJsonObject records = rigNode(selector).value("records").toObject();
    return QByteArray::fromHex(records.value(generation).toObject().value("hex").toString().toLatin1());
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
    LiveApp() { app = startApp(ui::AppDelegate::systemPlatform(), alerts); }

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

    // Waits (bounded) until the status line's message starts with `text`.
    bool status(const QString& text, int timeoutMs = 5000) {
        return QTest::qWaitFor(
            [&] { return app->window().statusLine()->currentMessage().startsWith(text); },
            timeoutMs);
    }
    QString status() const { return app->window().statusLine()->currentMessage(); }

    testing::ScriptedAlerts* alerts = nullptr;
    std::unique_ptr<ui::AppDelegate> app;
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
