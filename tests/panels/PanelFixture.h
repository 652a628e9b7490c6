#pragma once
// The panel bindings on the real main window, with nodes that hold a poll
// reply and a settings record, and helpers to act as the user does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "SettingsRecords.h"
#include "support/Outlets.h"
#include "panels/ControlValues.h"
#include "panels/PanelBindings.h"
#include "ui/MainWindow.h"

namespace zeph::testing {

// Offsets from 30 on at which the two datagrams differ (and a size mismatch).
inline std::vector<int> differences(const QByteArray& sent, const QByteArray& expected) {
    std::vector<int> at;
    if (sent.size() != expected.size()) at.push_back(-static_cast<int>(sent.size()));
    for (int i = 30; i < std::min(sent.size(), expected.size()); ++i) {
        if (sent[i] != expected[i]) at.push_back(i);
    }
    return at;
}

class PanelFixture : public ::testing::Test {
protected:
    // A node as the reply dispatch leaves it: poll reply, then settings.
    static std::unique_ptr<protocol::ArtNetNode> node(const PollReply& reply, int ports,
                                                      const QByteArray& settings) {
        auto n = std::make_unique<protocol::ArtNetNode>();
        PollReply withPorts = reply;
        withPorts.ports = ports;
        EXPECT_TRUE(n->inputArtPollReply(discovery::toDatagram(withPorts.bytes())));
        const protocol::Datagram d = discovery::toDatagram(settings);
        const std::uint16_t op = opCodeOf(settings);
        const bool stored = op == 0xF9F0   ? n->inputKorvaneSettingsReply(d)
                            : op == 0xF9F1 ? n->inputKorvaneSettingsNewReply(d)
                                           : n->inputKorvaneVoxirSettingsReply(d);
        EXPECT_TRUE(stored);
        return n;
    }

    // The fills of the reply dispatch as a node's selection meets them, with
    // no unapplied change held (a fill keeps those), and the collect plus
    // write of apply.
    void fillLegacy(protocol::ArtNetNode& n) {
        panels.changes().clearAll();
        panels.fillNetworkTab(n);
        panels.fillPortTabs(n);
    }
    void fillExtended(protocol::ArtNetNode& n) {
        panels.changes().clearAll();
        panels.fillNetworkTabSettingsNew(n);
        panels.fillPortTabsNew(n);
    }
    QByteArray writeLegacy(protocol::ArtNetNode& n) {
        panels.updateNodeObject(&n);
        return bytes(n.MakeSettingsPacket());
    }
    QByteArray writeExtended(protocol::ArtNetNode& n) {
        panels.updateNodeObjectNew(&n);
        return bytes(n.MakeSettingsNewPacket(false));
    }
    // The pixel reply's fills, and the pixel set's collect plus the pixel write.
    void fillPixel(protocol::ArtNetNode& n) {
        panels.changes().clearAll();
        panels.fillVoxirNetworkTab(n);
        panels.fillVoxirTabs(n);
    }
    QByteArray writePixel(protocol::ArtNetNode& n) {
        panels.updateNodeVoxirObject(&n);
        return bytes(n.MakeVoxirSettingsPacket());
    }
    // The datagram a builder made; empty when it made none.
    static QByteArray bytes(const std::optional<protocol::Datagram>& packet) {
        return packet ? discovery::toByteArray(*packet) : QByteArray();
    }

    template <typename T = QWidget>
    T* w(const QString& name) {
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QString text(const QString& name) { return controls.text(name); }
    bool on(const QString& name) { return controls.isChecked(name); }
    bool shown(const QString& name) { return controls.isShown(name); }
    bool enabled(const QString& name) { return w(name)->isEnabled(); }
    QSlider* slider(const QString& name) { return w<QSlider>(name); }
    // Clicks as the user does (toggles a check box or radio, emits clicked).
    void click(const QString& name) { w<QAbstractButton>(name)->click(); }
    // Replaces a field's text by typing: erases it, then types the keys.
    void type(const QString& name, const QString& keys) {
        auto* field = w<QLineEdit>(name);
        controls.setText(name, QStringLiteral(" "));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    }
    QColor background(const QString& name) { return panels::background(w<QLineEdit>(name)); }
    // Picks the item at index as the user does: the pop-up then emits activated.
    void choose(const QString& name, int index) {
        auto* popUp = w<QComboBox>(name);
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    }

    ui::MainWindow window;
    Outlets controls{&window};
    std::string selectedModel;
    panels::PanelBindings panels{window.panels(), [this] { return selectedModel; }};
};

}  // namespace zeph::testing
