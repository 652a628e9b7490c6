#pragma once
// One DMX port's controls: ports 1 to 4 of the DMX-node panel set and port A
// (the pixel controller's own DMX port). Fills them from the legacy or the
// extended record, keeps labels, value texts, slider limits and visibility
// consistent while the user edits, and collects them back.

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

#include "discovery/Controls.h"
#include "panels/PortAddressDisplay.h"
#include "protocol/ArtNetNode.h"

namespace zeph::panels {

class DmxPortBinding : public QObject {
    Q_OBJECT
public:
    // Port 1 to 4, or port A: record port 1, outlets with "voxir" in front.
    static constexpr int kPortA = 0;

    // Slider ranges. The discovery maximum follows the port mode; every range
    // is widened at fill so that a stored value is never clamped.
    static constexpr int kUpdateRateMin = 0, kUpdateRateMax = 44;
    static constexpr int kPacketSpacingMin = 0, kPacketSpacingMax = 20;
    static constexpr int kThresholdMin = 0, kThresholdMax = 255;
    static constexpr int kDiscoveryMin = 0;
    static constexpr int kDiscoveryMaxPeriod = 600, kDiscoveryMaxPriority = 200;

    // neutral: the background of an unedited text field.
    DmxPortBinding(discovery::Controls& controls, int port, QColor neutral,
                   QObject* parent = nullptr);

    int port() const { return m_port; }
    int recordPort() const { return m_port == kPortA ? 1 : m_port; }
    // This port's outlet: ("universe", "Text") names "universe3Text" or
    // "voxirUniverse1Text".
    QString outlet(const char* base, const char* tail = "") const;
    const PortAddressDisplay& portAddressDisplay() const { return m_display; }

    void fillLegacy(protocol::ArtNetNode& node);
    void fillSettingsNew(protocol::ArtNetNode& node);
    void collectLegacy(protocol::ArtNetNode& node);
    void collectSettingsNew(protocol::ArtNetNode& node);

    // Actions.
    void portMode();
    void updateRateAction();
    void rdmDiscoveryPeriodAction();
    void rdmPacketSpacingAction();
    void artnetBroadcastThresholdChange(const QString& sender);
    void rdmDiscoveryPeriodPlus();
    void rdmDiscoveryPeriodMinus();
    void dmxInFullFrameAction();
    void dmxOutFullFrameAction();

private:
    using Node = protocol::ArtNetNode;
    struct Choice {  // one radio button of a group
        const char* outlet;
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

    template <std::size_t N>
    void fillChoices(Node& node, const std::array<Choice, N>& choices);
    template <std::size_t N>
    void collectChoices(Node& node, const std::array<Choice, N>& choices);
    void fillCommon(Node& node, const Record& record);
    void collectUniverse(Node& node, const Record& record);
    bool hasThreshold() const { return m_port == 1 || m_port == kPortA; }
    bool sacnInput() const;
    int discoveryMaximum() const;
    void stepDiscovery(int step);

    discovery::Controls& m_controls;
    int m_port;
    QColor m_neutral;
    PortAddressDisplay m_display;
};

}  // namespace zeph::panels
