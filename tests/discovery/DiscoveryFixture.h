/*
 * Builds a Discovery on a real window, gives it a fake endpoint, scripted alerts and recording
 * callbacks, and runs its start-up. Tests then push datagrams in with reply() or inject() and read
 * the outcome from sent(), the node list, the controls or the recorded calls. start() must run
 * before any of these, because discovery and currentLink are null until then.
 */
#pragma once
// The discovery controller on the main window with a fake endpoint, scripted alerts
// and a fixed interface list.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTableView>
#include <memory>

#include "TestPackets.h"
#include "discovery/Discovery.h"
#include "support/FakeDatagramLink.h"
#include "support/ScriptedAlerts.h"
#include "support/Outlets.h"
#include "ui/DiscoveryWindow.h"
#include "ui/MainWindow.h"

namespace zeph::testing {

// The computer's own address in these tests is .20, so simulated nodes use other addresses of the
// same /24.
inline const discovery::InterfaceEntry kEth0 =
    ethernet("eth0", "192.168.1.20", "255.255.255.0", "192.168.1.255");

// Records which fills ran, in order.
struct RecordingFills : discovery::PanelFills {
    // Tests compare this whole list, so a missing, extra or swapped fill fails alike.
    QStringList calls;
    void fillNetworkTab(protocol::ArtNetNode&) override { calls << "fillNetworkTab"; }
    void fillNetworkTabSettingsNew(protocol::ArtNetNode&) override {
        calls << "fillNetworkTabSettingsNew";
    }
    void fillVoxirNetworkTab(protocol::ArtNetNode&) override { calls << "fillVoxirNetworkTab"; }
    void fillPortTabs(protocol::ArtNetNode&) override { calls << "fillPortTabs"; }
    void fillPortTabsNew(protocol::ArtNetNode&) override { calls << "fillPortTabsNew"; }
    void fillVoxirTabs(protocol::ArtNetNode&) override { calls << "fillVoxirTabs"; }
};

class DiscoveryFixture : public ::testing::Test {
protected:
    // The fixture does not call this itself: a derived class or a test does, once it has set the
    // bind errors and buffer sizes it wants.
    void start(QList<discovery::InterfaceEntry> interfaces = {kEth0}) {
        lister = std::make_unique<discovery::FixedInterfaceLister>(std::move(interfaces));
        discovery = std::make_unique<discovery::Discovery>(
            view, *lister,
            [this] {
                auto link = std::make_unique<testing::FakeDatagramLink>();
                link->setBindError(bindErrors.isEmpty() ? QString() : bindErrors.takeFirst());
                link->setReceiveBuffer(receiveBuffer.first, receiveBuffer.second);
                // The caller gets ownership of the link; this plain pointer only lets the test
                // reach the newest one.
                currentLink = link.get();
                ++linksMade;
                return link;
            },
            alerts, fills);
        // The window and the hooks are attached before the two start-up calls, so those calls
        // already find them in place.
        view.connectTo(*discovery);
        // The hooks are matched by position. The first reads settingsBroadcast at each call, so a
        // test can change it after start().
        discovery->setHooks({[this] { return settingsBroadcast; },
                             [this] { hookCalls << "showSelectorAction"; },
                             [this] { hookCalls << "showSelectorVoxirAction"; },
                             [this](protocol::ArtNetNode& node) {
                                 triggers << Trigger{node.GetArtTriggerKey(),
                                                     node.GetArtTriggerSubkey(),
                                                     QByteArray::fromStdString(
                                                         node.GetArtTriggerData())};
                             },
                             nullptr, nullptr, nullptr, nullptr});
        discovery->awakeFromNib();
        discovery->applicationDidFinishLaunching();
    }

    testing::FakeDatagramLink& link() { return *currentLink; }
    const QList<testing::FakeDatagramLink::Sent>& sent() { return currentLink->sent(); }

    // The packet's own address and the datagram's source agree here; use inject() to choose the
    // source freely.
    void reply(const PollReply& r) { link().inject(r.bytes(), r.ip); }
    void inject(const QByteArray& bytes, const QString& source) { link().inject(bytes, source); }

    QTableView* table() { return window.findChild<QTableView*>("deviceTable"); }
    void select(int row) {
        // NodeList::indexOf gives -1 for an address that is not listed, so listAndSelect() then
        // ends with no selection instead of failing.
        if (row < 0)
            table()->clearSelection();
        else
            view.selectNode(row);
    }
    // Lists the nodes, then selects one with a clean record of sends and alerts.
    void listAndSelect(const PollReply& r) {
        reply(r);
        // Cleared between listing and selecting, so sent() afterwards holds what the selection
        // sends and not the start-up poll.
        link().clearSent();
        select(discovery->nodes().indexOf(r.ip));
    }

    // The order of these members matters: they are destroyed from the last to the first, so
    // discovery goes before the lister, fills, alerts, view and window it works with.
    zeph::ui::MainWindow window;
    ui::DiscoveryWindow view{window};
    Outlets controls{&window};
    std::unique_ptr<discovery::FixedInterfaceLister> lister;
    testing::ScriptedAlerts alerts;
    RecordingFills fills;
    std::unique_ptr<discovery::Discovery> discovery;
    testing::FakeDatagramLink* currentLink = nullptr;
    int linksMade = 0;
    // Read when an endpoint is made, as is receiveBuffer, so a value set later affects only later
    // endpoints.
    QStringList bindErrors;  // of the endpoints to come, in order; then bound
    std::pair<int, int> receiveBuffer{0, 0};  // asked, granted, of every endpoint
    bool settingsBroadcast = false;
    QStringList hookCalls;
    QList<Trigger> triggers;
};

}  // namespace zeph::testing
