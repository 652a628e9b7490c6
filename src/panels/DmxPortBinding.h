#pragma once
// One DMX port's controls: ports 1 to 4 of the DMX-node panel set and port A
// (the pixel controller's own DMX port). Fills them from the legacy or the
// extended record, keeps labels, value texts, slider limits and visibility
// consistent while the user edits, and collects them back.

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

#include "panels/PortAddressDisplay.h"
#include "protocol/ArtNetNode.h"

class QAbstractButton;
class QLineEdit;
class QSlider;
class QWidget;

namespace zeph::panels {

class DmxPortBinding : public QObject {
    Q_OBJECT
public:
    // Port 1 to 4, or port A (record port 1, outlets with "voxir" in front).
    static constexpr int kPortA = 0;

    // Slider ranges. The discovery maximum follows the port mode; every range
    // is widened at fill so that a stored value is never clamped.
    static constexpr int kUpdateRateMin = 1, kUpdateRateMax = 44;
    static constexpr int kPacketSpacingMin = 1, kPacketSpacingMax = 20;
    static constexpr int kThresholdMin = 0, kThresholdMax = 255;
    static constexpr int kDiscoveryMin = 0;
    static constexpr int kDiscoveryMaxPeriod = 600, kDiscoveryMaxPriority = 200;

    DmxPortBinding(const discovery::Outlets& window, int port, QColor neutral,
                   QObject* parent = nullptr);

    int port() const { return m_port; }
    int recordPort() const { return m_port == kPortA ? 1 : m_port; }
    // Outlet name of this port's control: ("universe", "Text") gives
    // "universe3Text" or "voxirUniverse1Text".
    QString outletName(const QString& base, const QString& tail = {}) const;

    void fillLegacy(protocol::ArtNetNode& node);
    void fillSettingsNew(protocol::ArtNetNode& node);
    void collectLegacy(protocol::ArtNetNode& node);
    void collectSettingsNew(protocol::ArtNetNode& node);

    QWidget* view() const { return m_view; }
    const PortAddressDisplay& portAddressDisplay() const { return m_display; }
    const QStringList& missingOutlets() const { return m_missing; }

    // Actions.
    void portMode();
    void updateRateAction();
    void rdmDiscoveryPeriodAction();
    void rdmPacketSpacingAction();
    void artnetBroadcastThresholdChange(const QObject* sender);
    void rdmDiscoveryPeriodPlus();
    void rdmDiscoveryPeriodMinus();
    void dmxInFullFrameAction();
    void dmxOutFullFrameAction();

private:
    using Node = protocol::ArtNetNode;
    struct Choice {  // one radio button of a group
        bool (Node::*get)(int) const;
        void (Node::*set)(int);
    };
    struct Flag {  // a check box
        bool (Node::*get)(int) const;
        void (Node::*set)(int, bool);
    };
    struct Value {  // a slider or a number
        int (Node::*get)(int) const;
        void (Node::*set)(int, int);
    };
    // The accessors of one record generation.
    struct Record {
        Value updateRate;
        int (Node::*threshold)() const;
        void (Node::*setThreshold)(int);
        std::array<Choice, 2> mergeMode;
        Flag timeoutAll;
        std::array<Choice, 3> portMode;
        Value discovery;
        Value spacing;
        Flag recall;
        Value universe;
    };
    static const Record kLegacy;
    static const Record kSettingsNew;
    static const std::array<Choice, 4> kFailSafe;

    template <typename T>
    T* find(OutletFinder& outlets, const char* base, const char* tail = "") const {
        return outlets.get<T>(outletName(QString::fromLatin1(base), QString::fromLatin1(tail)));
    }
    template <std::size_t N>
    void fillChoices(Node& node, const std::array<QAbstractButton*, N>& buttons,
                     const std::array<Choice, N>& choices);
    template <std::size_t N>
    void collectChoices(Node& node, const std::array<QAbstractButton*, N>& buttons,
                        const std::array<Choice, N>& choices);
    void fillCommon(Node& node, const Record& record);
    void collectUniverse(Node& node, const Record& record);
    bool sacnInput() const;
    int discoveryMaximum() const;

    int m_port;
    QStringList m_missing;
    QColor m_neutral;
    QWidget* m_view;
    std::array<QAbstractButton*, 3> m_portMode;  // Art-Net in, sACN in, out
    QLineEdit* m_universe;
    PortAddressDisplay m_display;
    std::array<QAbstractButton*, 2> m_mergeMode;  // HTP, LTP
    QAbstractButton* m_mergeModeTimeoutAll;
    QSlider* m_updateRate;
    QObject* m_updateRateValue;
    QSlider* m_discovery;
    QObject* m_discoveryValue;
    QObject* m_discoveryLabel;
    QSlider* m_spacing;
    QWidget* m_spacingValue;
    QWidget* m_spacingLabel;
    QObject* m_rdmSettingsBox;
    QAbstractButton* m_recallSnapshot;
    QAbstractButton* m_dmxInFullFrame;
    QAbstractButton* m_dmxOutFullFrame;
    QLineEdit* m_channelOffset;
    QLineEdit* m_unicastIP;
    QWidget* m_unicastIPLabel;
    std::array<QAbstractButton*, 4> m_failSafe;  // hold, zero, full, snapshot
    QSlider* m_threshold;                        // port 1 and port A only
    QObject* m_thresholdValue;
};

}  // namespace zeph::panels
