// libFuzzer target: a sequence of events through the reply dispatch and the
// node list, on a fake endpoint and a fake window: datagrams (raw, or poll and
// settings replies built from the input), selections, alerts during which
// datagrams arrive, and scans. After every event the invariants below abort on
// a broken one: no address listed twice and every row found by its address,
// the bounds held, nothing listed from the computer's own datagrams, and the
// selected node's records changed only by a settings reply that carries its
// MAC address.

#include <fuzzer/FuzzedDataProvider.h>

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "discovery/Discovery.h"
#include "discovery/DiscoveryView.h"
#include "discovery/QtText.h"
#include "protocol/Framing.h"
#include "protocol/Records.h"

namespace {

using namespace zeph::discovery;
using zeph::protocol::ArtNetNode;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Shared by the fake interface, the sender choice and the check on own datagrams, which have to
// agree. The other senders made below end in 51 to 54 or in the last byte of a poll reply.
const QString kOwnAddress = QStringLiteral("192.168.1.20");
namespace record = zeph::protocol;
constexpr int kPollReplySize = static_cast<int>(record::kPollReplySize);
constexpr int kPollReplyMac = static_cast<int>(record::pollreply::kMac);
constexpr int kSettingsMac = static_cast<int>(record::settings::kMac);
constexpr int kMacSize = static_cast<int>(record::kMacSize);

class FakeView : public DiscoveryView {
public:
    // -1 means no selection. The event loop writes it directly, as a user's click would, and
    // clearSelection puts it back.
    int row = -1;
    PanelSet set = PanelSet::Dmx;

    void showOutcome(const QString&) override {}
    void showCondition(Condition, const QString&) override {}
    void showInterfaces(const QStringList&) override {}
    int selectedInterface() const override { return 0; }
    void chooseInterface(int) override {}
    int selectedRow() const override { return row; }
    void selectRow(int r) override { row = r; }
    void clearSelection() override { row = -1; }
    void scanStarted(int) override {}
    void scanFinished() override {}
    void showNodeReport(const QString&) override {}
    void showPanelSet(PanelSet s) override { set = s; }
    PanelSet shownPanelSet() const override { return set; }
    void showFirstTab(PanelSet) override {}
    void showIdentity(PanelSet, const NodeIdentity&) override {}
    void showNetworkView(PanelSet, bool) override {}
    void showRecorderViews(bool) override {}
    void enableCommands(CommandGroup, PanelSet, bool) override {}
    void enableDmxApply(bool) override {}
    void enablePixelApply(bool, bool) override {}
    void selectShow(PanelSet, int) override {}
    void showShowDescription(PanelSet, const QString&) override {}
    void showFollowOnSelectors(bool) override {}
    void clearUserInterface() override {}
    void showNotOpened(const QString&) override {}
};

class FakeLink : public DatagramLink {
public:
    // Nothing leaves the process, so no answer ever comes by itself; datagrams arrive only through
    // inject.
    void send(const QByteArray&, const QString&, quint16) override {}
    void inject(const QByteArray& datagram, const QString& host) { emit received(datagram, host); }
};

// Runs `during` while an alert is open.
class FuzzAlerts : public Alerts {
public:
    // Empty except while an alert event runs. Calling an empty std::function throws, hence the
    // test in run.
    std::function<void()> during;
    int run(const Alert&) override {
        if (during) during();
        return 0;
    }
};

struct Rig {
    FakeView view;
    FixedInterfaceLister lister{{{QStringLiteral("eth0"), true, true, true, false, true, false,
                                  kOwnAddress, QStringLiteral("255.255.255.0"),
                                  QStringLiteral("192.168.1.255"), QString()}}};
    FuzzAlerts alerts;
    PanelFills fills;
    FakeLink* link = nullptr;
    std::unique_ptr<Discovery> discovery;

    Rig() {
        discovery = std::make_unique<Discovery>(
            view, lister,
            [this] {
                auto made = std::make_unique<FakeLink>();
                link = made.get();
                return made;
            },
            alerts, fills);
        // Start-up in the order Cocoa uses. The first event may already inject through link, which
        // is not tested for null, so the factory has to have run by the end of these two calls.
        discovery->awakeFromNib();
        discovery->applicationDidFinishLaunching();
    }
};

QByteArray header(std::uint16_t opCode, int size) {
    QByteArray b(size, '\0');
    // The length is given because the ID includes its closing zero, which a plain C string
    // constructor would drop.
    b.replace(0, 8, QByteArray("Art-Net\0", 8));
    // Low byte first: 0x2100 becomes 0x00 at offset 8 and 0x21 at offset 9. The byte set at 11
    // does not last in a poll reply, where pollReply writes the address over it.
    b[8] = static_cast<char>(opCode & 0xFF);
    b[9] = static_cast<char>(opCode >> 8);
    b[11] = 14;
    return b;
}

// A few MAC addresses and hosts, so that replies meet listed nodes.
QByteArray mac(std::uint8_t which) {
    // Five fixed bytes and a last one from 0 to 3, so there are just four addresses and chance
    // matches are frequent: 6 gives a last byte of 2.
    return QByteArray::fromHex("027C4D0030") + QByteArray(1, static_cast<char>(which % 4));
}
QString host(std::uint8_t which) {
    return which % 5 == 0 ? kOwnAddress : QStringLiteral("192.168.1.%1").arg(50 + which % 5);
}

// Art-Net's shortest poll reply, the maker's, and longer ones of later revisions.
constexpr int kPollReplyLengths[] = {207, 211, 213, 238, 239, 240, 241, 300};

bool isPollReply(const QByteArray& d) {
    return d.size() >= static_cast<int>(record::kPollReplyMinSize) && d.startsWith(QByteArray("Art-Net\0", 8)) &&
           d[8] == 0x00 && d[9] == 0x21;
}

QByteArray pollReply(FuzzedDataProvider& in) {
    QByteArray b = header(0x2100, kPollReplySize);
    const auto last = in.ConsumeIntegral<std::uint8_t>();
    b[10] = static_cast<char>(192);
    b[11] = static_cast<char>(168);
    b[12] = 1;
    b[13] = static_cast<char>(50 + last % 8);
    b[16] = static_cast<char>(in.ConsumeIntegralInRange<int>(0, 5));  // firmware
    b[17] = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    b[20] = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());  // OEM code
    b[21] = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    b.replace(kPollReplyMac, kMacSize, mac(in.ConsumeIntegral<std::uint8_t>()));
    b[211] = static_cast<char>(in.ConsumeIntegralInRange<int>(0, 4));  // bind index
    const std::string text = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<int>(0, 40));
    b.replace(26, static_cast<int>(std::min<size_t>(text.size(), 17)), QByteArray::fromStdString(text).left(17));
    const std::string ports = in.ConsumeBytesAsString(20);  // numPorts to swOut
    b.replace(172, static_cast<int>(ports.size()), QByteArray::fromStdString(ports));
    b.resize(kPollReplyLengths[in.ConsumeIntegralInRange<int>(0, std::size(kPollReplyLengths) - 1)],
             '\0');
    return b;
}

QByteArray settingsReply(FuzzedDataProvider& in) {
    // Pairs of operation code and length. 0xF9F0 appears twice because that reply exists in two
    // lengths.
    static constexpr std::pair<std::uint16_t, int> kinds[] = {
        {0xF9F0, 90}, {0xF9F0, 60}, {0xF9F1, 176}, {0xFBF0, 286}};
    const auto& [op, size] = kinds[in.ConsumeIntegralInRange<int>(0, 3)];
    QByteArray b = header(op, size);
    b.replace(30, 6, mac(in.ConsumeIntegral<std::uint8_t>()));
    // What is left after the MAC address at 30 to 35, so 24 bytes for the 60-byte reply. If the
    // input has fewer, the rest stays zero and the size is unchanged.
    const std::string body = in.ConsumeBytesAsString(size - 36);
    b.replace(36, static_cast<int>(body.size()), QByteArray::fromStdString(body));
    return b;
}

struct Records {
    QByteArray legacy, extended, pixel;
    bool operator==(const Records&) const = default;
};

Records recordsOf(const ArtNetNode& n) {
    const auto bytes = [](const auto& r) {
        // Copies the bytes, so the snapshot taken before an event does not change along with the
        // node.
        return QByteArray(reinterpret_cast<const char*>(r.data()), static_cast<int>(r.size()));
    };
    return {bytes(n.settingsRecord()), bytes(n.settingsNewRecord()), bytes(n.voxirSettingsRecord())};
}

// The node's MAC address as the six bytes a settings reply carries.
QByteArray macBytes(const ArtNetNode& n) {
    return QByteArray::fromHex(QByteArray::fromStdString(n.GetMACAddress()).replace(":", ""));
}

void checkList(const Rig& rig) {
    const NodeList& nodes = rig.discovery->nodes();
    check(nodes.size() <= NodeList::kMaxNodes, "node list within its bound");
    const int universes = static_cast<int>(NodeList::columnIdentifiers().indexOf(QStringLiteral("universes")));
    QSet<QString> seen;
    for (int row = 0; row < nodes.rowCount(); ++row) {
        // Four ports for the node and for each bound device, bind index 2 to 255.
        const QString cell = nodes.data(nodes.index(row, universes)).toString();
        check(cell.isEmpty() || cell.count(QLatin1Char(',')) < 4 * NodeList::kLastBindIndex,
              "a row's universes within their bound");
    }
    for (int row = 0; row < nodes.size(); ++row) {
        const QString ip = qs(nodes.at(row)->GetIPAddress());
        check(!seen.contains(ip), "no address listed twice");
        seen.insert(ip);
        check(nodes.indexOf(ip) == row, "every row found by its address");
    }
    check(rig.discovery->gate().queued() <= DatagramGate::kMaxHeld, "held datagrams within their bound");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Made once before the first input, since the event processing below needs an application
    // object. It is static to last for the whole process.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Rig rig;
    for (int events = 0; events < 64 && in.remaining_bytes() > 0; ++events) {
        ArtNetNode* selected = rig.discovery->selectedNode();
        const Records before = selected ? recordsOf(*selected) : Records{};
        const QByteArray selectedMac = selected ? macBytes(*selected) : QByteArray();
        QByteArray offered;
        QList<QByteArray> held;  // offered while an alert was open
        const int event = in.ConsumeIntegralInRange<int>(0, 5);
        switch (event) {
        case 0:
            offered = QByteArray::fromStdString(in.ConsumeBytesAsString(in.ConsumeIntegralInRange<int>(0, 600)));
            break;
        case 1: offered = pollReply(in); break;
        case 2: offered = settingsReply(in); break;
        case 3:
            rig.view.row = in.ConsumeIntegralInRange<int>(-1, rig.discovery->nodes().size());
            rig.discovery->tableViewSelectionDidChange();
            break;
        case 4: {
            // Datagrams arrive while an alert is open; they wait and come after it.
            const int count = in.ConsumeIntegralInRange<int>(0, 8);
            for (int i = 0; i < count; ++i) held << (in.ConsumeBool() ? pollReply(in) : settingsReply(in));
            const QString from = host(in.ConsumeIntegral<std::uint8_t>());
            rig.alerts.during = [&] {
                for (const QByteArray& d : held) rig.link->inject(d, from);
            };
            rig.discovery->alerts().run(Alert::refusal(QStringLiteral("Unknown Device!")));
            rig.alerts.during = nullptr;
            QCoreApplication::processEvents();
            break;
        }
        default:
            rig.discovery->scan();
            break;
        }
        if (!offered.isEmpty()) {
            const QString from = isPollReply(offered) ? QStringLiteral("192.168.1.%1").arg(
                                                             static_cast<std::uint8_t>(offered[13]))
                                                       : host(in.ConsumeIntegral<std::uint8_t>());
            const bool own = !in.ConsumeBool();
            const int listed = rig.discovery->nodes().size();
            rig.link->inject(offered, own ? kOwnAddress : from);
            check(!own || rig.discovery->nodes().size() == listed,
                  "nothing listed from the computer's own address");
        }
        checkList(rig);
        // The selected node's records change only by a settings reply with its
        // MAC, offered alone or released after an alert. Among released
        // datagrams a poll reply from its address may give it another MAC
        // first, which a settings reply after it then carries.
        if ((event <= 2 || event == 4) && selected && recordsOf(*selected) != before) {
            const QList<QByteArray> replies = event == 4 ? held : QList<QByteArray>{offered};
            QSet<QByteArray> macs{selectedMac};
            for (const QByteArray& d : replies)
                if (isPollReply(d)) macs.insert(d.mid(kPollReplyMac, kMacSize));
            check(std::any_of(replies.begin(), replies.end(),
                              [&](const QByteArray& d) {
                                  return d.size() >= kSettingsMac + kMacSize &&
                                         !isPollReply(d) &&
                                         macs.contains(d.mid(kSettingsMac, kMacSize));
                              }),
                  "selected node changed only by a settings reply with its MAC");
        }
    }
    return 0;
}
