#include "commands/RigCommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "commands/RigComparison.h"
#include "commands/RigReading.h"
#include "commands/RigSave.h"
#include "discovery/Discovery.h"
#include "discovery/UdpEndpoint.h"

namespace zeph::commands {

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "zeph-config: %s\n",
                 qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
}

// The window's part without a window: the interface given is chosen, outcomes go to standard error.
class QuietView : public discovery::DiscoveryView {
public:
    explicit QuietView(QString address) : m_address(std::move(address)) {}

    bool interfaceMissing() const { return !m_address.isEmpty() && m_chosen < 0; }

    void showOutcome(const QString& text) override {
        if (!text.isEmpty()) say(text);
    }
    void showCondition(discovery::Condition, const QString& text) override {
        if (!text.isEmpty()) say(text);
    }
    void showInterfaces(const QStringList& items) override { m_items = items; }
    int selectedInterface() const override { return m_chosen; }
    void chooseInterface(int index) override {
        m_chosen = index;
        if (m_address.isEmpty()) return;
        // Items read "ADDRESS / MASK (NAME)".
        m_chosen = -1;
        for (qsizetype i = 0; i < m_items.size() && m_chosen < 0; ++i) {
            if (m_items[i].startsWith(m_address + QLatin1Char(' '))) m_chosen = static_cast<int>(i);
        }
    }
    int selectedRow() const override { return -1; }
    void selectRow(int) override {}
    void clearSelection() override {}
    void scanStarted(int) override {}
    void scanFinished() override {}
    void showNodeReport(const QString&) override {}
    void showPanelSet(discovery::PanelSet set) override { m_set = set; }
    discovery::PanelSet shownPanelSet() const override { return m_set; }
    void showFirstTab(discovery::PanelSet) override {}
    void showIdentity(discovery::PanelSet, const discovery::NodeIdentity&) override {}
    void showNetworkView(discovery::PanelSet, bool) override {}
    void showRecorderViews(bool) override {}
    void enableCommands(discovery::CommandGroup, discovery::PanelSet, bool) override {}
    void enableDmxApply(bool) override {}
    void enablePixelApply(bool, bool) override {}
    void selectShow(discovery::PanelSet, int) override {}
    void showShowDescription(discovery::PanelSet, const QString&) override {}
    void showFollowOnSelectors(bool) override {}
    void clearUserInterface() override {}
    void showNotOpened(const QString&) override {}

private:
    QString m_address;
    QStringList m_items;
    int m_chosen = -1;
    discovery::PanelSet m_set = discovery::PanelSet::Dmx;
};

// Alerts on standard error, answered with their first button.
class PrintedAlerts : public discovery::Alerts {
public:
    int run(const discovery::Alert& alert) override {
        say(alert.informativeText.isEmpty()
                ? alert.message
                : alert.message + QStringLiteral(": ") + alert.informativeText);
        return 0;
    }
};

// Progress on standard error; no other dialogue is asked for.
class PrintedProgress : public RigDialogs {
public:
    QString saveRigFileName(const QString&) override { return {}; }
    QString openRigFileName() override { return {}; }
    void startProgress(const QString&, const QString& text, int, std::function<void()>) override {
        say(text);
    }
    void showProgress(int, const QString&) override {}
    void finishProgress() override {}
    std::optional<RestoreChoice> chooseRestoreSource(const QString&, const QStringList&,
                                                     int) override {
        return std::nullopt;
    }
    std::optional<ManyNodeChange> askChange(const ChangeOffer&, const QStringList&) override {
        return std::nullopt;
    }
    void showResults(const QString&, const QList<NodeOutcome>&) override {}
};

}  // namespace

struct RigCommandLine::Parts {
    explicit Parts(const QString& address) : view(address) {}

    discovery::SystemInterfaceLister lister;
    QuietView view;
    PrintedAlerts alerts;
    discovery::PanelFills fills;
    PrintedProgress dialogs;
    std::unique_ptr<discovery::Discovery> discovery;
    std::unique_ptr<RigFetch> fetch;
    std::unique_ptr<RigReading> reading;
    std::unique_ptr<RigSave> save;
    std::optional<RigFile> file;
    int status = 2;
};

RigCommandLine::RigCommandLine(Job job, QString path, QString interfaceAddress, QObject* parent)
    : QObject(parent),
      m_job(job),
      m_path(std::move(path)),
      m_interface(std::move(interfaceAddress)),
      m_parts(std::make_unique<Parts>(m_interface)) {}

RigCommandLine::~RigCommandLine() = default;

int RigCommandLine::exec() {
    Parts& p = *m_parts;
    if (m_job == Job::CompareRig) {
        QFile in(m_path);
        if (!in.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("cannot read %1: %2").arg(m_path, in.errorString()));
            return 2;
        }
        RigFileReading reading = RigFile::fromJson(in.read(RigFile::kMaxFileBytes));
        if (!reading.file) {
            say(QStringLiteral("%1: %2").arg(m_path, reading.error));
            return 2;
        }
        p.file = std::move(reading.file);
    }
    p.discovery = std::make_unique<discovery::Discovery>(
        p.view, p.lister,
        [] { return std::make_unique<discovery::UdpEndpoint>(protocol::kArtNetPort); }, p.alerts,
        p.fills);
    p.fetch = std::make_unique<RigFetch>(*p.discovery);
    p.reading = std::make_unique<RigReading>(*p.fetch, p.dialogs);
    p.discovery->setHooks({{}, {}, {}, {},
                           [this](protocol::SettingsRecordKind kind, const std::string& mac,
                                  const QString& source, const protocol::Datagram& reply) {
                               m_parts->fetch->offer(kind, mac, source, reply);
                               return discovery::Discovery::ReplyUse::StoreOnly;
                           },
                           {}, {}, {}});
    connect(&p.discovery->scanTimer(), &QTimer::timeout, this, &RigCommandLine::scanEnded,
            Qt::QueuedConnection);
    p.discovery->awakeFromNib();
    p.discovery->applicationDidFinishLaunching();
    if (p.view.interfaceMissing()) {
        say(QStringLiteral("no usable interface has the address %1").arg(m_interface));
        return 2;
    }
    say(QStringLiteral("scanning on %1…").arg(p.discovery->ownAddress()));
    return QCoreApplication::exec() == 0 ? p.status : 2;
}

void RigCommandLine::scanEnded() {
    Parts& p = *m_parts;
    say(QStringLiteral("%1 nodes answered the scan").arg(p.discovery->nodes().size()));
    if (m_job == Job::SaveRig) {
        p.save = std::make_unique<RigSave>(*p.discovery, *p.reading, p.dialogs);
        connect(
            p.save.get(), &RigSave::ended, this,
            [this](bool written, int saved, const QStringList& unanswered, const QString& error) {
                if (!written) {
                    say(QStringLiteral("nothing written to %1: %2").arg(m_path, error));
                    finish(2);
                    return;
                }
                say(QStringLiteral("rig of %1 nodes saved to %2").arg(saved).arg(m_path));
                for (const QString& node : unanswered)
                    say(QStringLiteral("did not answer: %1").arg(node));
                finish(unanswered.isEmpty() ? 0 : 1);
            });
        if (RigFetch::rigNodes(p.discovery->nodes()).isEmpty()) {
            say(QStringLiteral("no node of the maker answered: nothing written"));
            finish(2);
            return;
        }
        p.save->saveRigTo(m_path);
        return;
    }
    const QStringList macs = RigFetch::rigNodes(p.discovery->nodes());
    p.reading->read(
        QStringLiteral("Compare With Rig File"), macs,
        [this, macs] {
            Parts& parts = *m_parts;
            std::vector<const protocol::ArtNetNode*> network;
            for (const QString& mac : macs) {
                if (const protocol::ArtNetNode* node =
                        parts.discovery->nodes().at(parts.discovery->nodes().indexOfMac(mac)))
                    network.push_back(node);
            }
            const RigComparison comparison =
                RigComparison::of(*parts.file, network, parts.fetch->unanswered());
            for (const QString& line : comparison.lines(false))
                std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
            finish(comparison.allSame() ? 0 : 1);
        },
        [this] { finish(2); });
}

void RigCommandLine::finish(int status) {
    m_parts->status = status;
    QCoreApplication::exit(0);
}

}  // namespace zeph::commands
