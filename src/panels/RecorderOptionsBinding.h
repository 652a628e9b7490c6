#pragma once
// Recorder and clock options panel: one instance for the DMX-node copy
// (suffix "") and one for the pixel-controller copy (suffix "Voxir"). Both
// fill from and collect into the extended settings record.

#include <QObject>
#include <QString>
#include <vector>

#include "discovery/Controls.h"
#include "protocol/ArtNetNode.h"

namespace zeph::panels {

class RecorderOptionsBinding : public QObject {
    Q_OBJECT
public:
    enum class Copy { Dmx, Voxir };

    // Fills the clock pop-ups with their item lists and connects the actions.
    RecorderOptionsBinding(discovery::Controls& controls, Copy copy,
                           QObject* parent = nullptr);

    void fill(protocol::ArtNetNode& node);
    void collect(protocol::ArtNetNode& node);

    // Actions.
    void zEPHTriggerAction();
    void zEPHControlAction();
    void playbackTriggerUniverseAction();
    void dstSpecifiedRecurring();

private:
    using Node = protocol::ArtNetNode;
    struct CheckBox {
        const char* outlet;
        bool (Node::*get)() const;
        void (Node::*set)(bool);
    };
    struct NumberField {
        const char* outlet;
        int (Node::*get)() const;
        void (Node::*set)(int);
        int shownOffset;  // shown = stored + offset
        bool ranged;      // false: written unchecked
        int min, max, fallback;
    };
    struct AddressField {
        const char* outlet;
        std::string (Node::*get)() const;
        void (Node::*set)(std::string_view);
    };
    struct PopUp {
        const char* outlet;
        int (Node::*get)() const;
        void (Node::*set)(int);
    };
    static const std::vector<CheckBox> kCheckBoxes;
    static const std::vector<NumberField> kNumberFields;
    static const std::vector<AddressField> kAddressFields;
    static const std::vector<PopUp> kPopUps;

    QString name(const char* base) const;
    // Ticking one trigger source clears the other two.
    void exclusiveTrigger(const char* clicked);

    discovery::Controls& m_controls;
    Copy m_copy;
};

}  // namespace zeph::panels
