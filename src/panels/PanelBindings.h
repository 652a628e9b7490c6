#pragma once
// The panels filled from a node's settings records: the two network panels,
// ports 1 to 4, port A, the two recorder option panels, the pixel output
// panel, and the field validation. Provides the fills the reply dispatch
// calls and the collect steps of a settings write.

#include <QObject>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "discovery/Alerts.h"
#include "discovery/DiscoveryView.h"
#include "discovery/PanelFills.h"
#include "panels/DmxPortBinding.h"
#include "panels/FieldValidation.h"
#include "panels/NetworkPanelBinding.h"
#include "panels/PixelOutputBinding.h"
#include "panels/RecorderOptionsBinding.h"
#include "panels/UnappliedChanges.h"
#include "panels/WindowPanels.h"
#include "protocol/ArtNetNode.h"
#include "protocol/FieldNames.h"

namespace zeph::panels {

class PanelBindings : public QObject, public discovery::PanelFills {
    Q_OBJECT
public:
    PanelBindings(const WindowPanels& panels, FieldValidation::SelectedModel selectedModel,
                  QObject* parent = nullptr);
    ~PanelBindings() override;

    using SettingsRecordKind = protocol::SettingsRecordKind;

    // Fills, called after a settings reply for the selected node was stored
    // (or, at selection, with the node's stored records). A panel that holds
    // unapplied changes keeps them: its fill waits for a write or a discard.
    void fillNetworkTab(protocol::ArtNetNode& node) override;
    void fillNetworkTabSettingsNew(protocol::ArtNetNode& node) override;
    void fillVoxirNetworkTab(protocol::ArtNetNode& node) override;
    void fillPortTabs(protocol::ArtNetNode& node) override;
    void fillPortTabsNew(protocol::ArtNetNode& node) override;
    void fillVoxirTabs(protocol::ArtNetNode& node) override;
    // Every panel of both sets back on the neutral background, filled for no
    // node, without unapplied changes.
    void clearPanels() override;

    // The panels show record `record` of this node (by MAC and address), so
    // that a collect for that record takes this node's values.
    bool filledFor(SettingsRecordKind record, const protocol::ArtNetNode& node) const;

    // The user's unapplied changes in the panels.
    UnappliedChanges& changes() { return *m_changes; }
    const UnappliedChanges& changes() const { return *m_changes; }
    // The panels whose values a write of that record of the node takes.
    QList<const QWidget*> writtenPanels(const protocol::ArtNetNode& node,
                                        SettingsRecordKind record) const;
    // The tabs holding unapplied changes that a write of the node's records
    // other than `except` would take, in tab order.
    QStringList unappliedTabs(const protocol::ArtNetNode& node,
                              std::optional<SettingsRecordKind> except = std::nullopt) const;
    // The tabs holding changes or typed entries that a command sending the
    // node's records `sent` and the entries `sentEntries` leaves behind.
    QStringList tabsLeftBy(const protocol::ArtNetNode& node,
                           const std::vector<SettingsRecordKind>& sent,
                           const QList<QLineEdit*>& sentEntries = {}) const;

    // Collect steps of the DMX-node panel set, before a write or an address
    // change. A null node does nothing.
    void updateNodeObject(protocol::ArtNetNode* node);
    void updateNodeObjectNew(protocol::ArtNetNode* node);
    // Collect step of the pixel-controller panel set: port A, the network
    // and recorder copies into the settings record of the firmware's
    // generation, then the pixel record. A null node does nothing.
    void updateNodeVoxirObject(protocol::ArtNetNode* node);

    // Refuses a write while a field is shown red in a panel of the set whose
    // fields go into these records (or the set's network panel): the alert
    // that names each such field with its text and what it accepts, or none
    // when every field the write takes can be sent as typed.
    using Records = std::vector<protocol::SettingsRecordKind>;
    std::optional<discovery::Alert> invalidEntriesAlert(discovery::PanelSet set,
                                                        const Records& records) const;
    // The same for the records the set's collect step fills for node: the DMX
    // set's updateNodeObject or updateNodeObjectNew, the record of its
    // firmware generation; the pixel set's updateNodeVoxirObject, that record
    // and the pixel record.
    std::optional<discovery::Alert> invalidEntriesAlert(discovery::PanelSet set,
                                                        const protocol::ArtNetNode& node) const;

    // The parts that the pixel-controller panel set collects on its own.
    NetworkPanelBinding& networkVoxir() { return *m_networkVoxir; }
    DmxPortBinding& portA() { return *m_portA; }
    RecorderOptionsBinding& recorderVoxir() { return *m_recorderVoxir; }
    PixelOutputBinding& pixels() { return *m_pixels; }
    NetworkPanelBinding& network() { return *m_network; }
    DmxPortBinding& port(int port) { return *m_ports.at(port - 1); }
    RecorderOptionsBinding& recorder() { return *m_recorder; }
    FieldValidation& validation() { return *m_validation; }

private:
    void showPortViews(protocol::ArtNetNode& node);
    void showPixelRecorderOptions(const protocol::ArtNetNode& node);
    // The panels that writes of the node's records other than `sent` take.
    QList<const QWidget*> panelsNotWrittenBy(const protocol::ArtNetNode& node,
                                             const std::vector<SettingsRecordKind>& sent) const;
    void filled(const protocol::ArtNetNode& node, SettingsRecordKind record);
    // Readies a panel for a fill: false, for no fill, while it holds changes.
    bool refills(const QWidget& panel);
    // A fill shows stored values, never red ones.
    void neutralise(const QList<const QWidget*>& panels);

    // The panels whose values one record of one set takes, as the collect
    // steps take them, and the panels and fields whose red entries refuse its
    // write.
    struct CollectedPanels {
        discovery::PanelSet set;
        protocol::SettingsRecordKind record;
        QList<const QWidget*> taken;
        QList<const QWidget*> checked;
    };

    WindowPanels m_panels;
    QList<const QWidget*> m_tabOrder;  // every panel of both sets, as their tabs show them
    std::vector<CollectedPanels> m_collected;
    std::unique_ptr<NetworkPanelBinding> m_network;
    std::unique_ptr<NetworkPanelBinding> m_networkVoxir;
    std::array<std::unique_ptr<DmxPortBinding>, 4> m_ports;
    std::unique_ptr<DmxPortBinding> m_portA;
    std::unique_ptr<RecorderOptionsBinding> m_recorder;
    std::unique_ptr<RecorderOptionsBinding> m_recorderVoxir;
    std::unique_ptr<PixelOutputBinding> m_pixels;
    std::unique_ptr<FieldValidation> m_validation;
    std::unique_ptr<UnappliedChanges> m_changes;
    // The node each record's panels were filled for, by MAC and address.
    using NodeKey = std::pair<std::string, std::string>;
    std::map<SettingsRecordKind, NodeKey> m_filled;
};

}  // namespace zeph::panels
