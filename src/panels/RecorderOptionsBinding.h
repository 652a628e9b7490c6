#pragma once
// Recorder and clock options panel: one instance for the DMX-node copy and
// one for the pixel-controller copy. Both fill from and collect into the
// extended settings record.

#include <QObject>
#include <string>
#include <string_view>
#include <vector>

#include "panels/RecorderOptionsPanel.h"
#include "protocol/ArtNetNode.h"

namespace zeph::panels {

class RecorderOptionsBinding : public QObject {
    Q_OBJECT
public:
    // Connects the actions to the panel's check boxes and radios.
    explicit RecorderOptionsBinding(RecorderOptionsPanel& panel, QObject* parent = nullptr);

    void fill(protocol::ArtNetNode& node);
    void collect(protocol::ArtNetNode& node);

    // Actions.
    void zEPHTriggerAction();
    void zEPHControlAction();
    void playbackTriggerUniverseAction();
    void dstSpecifiedRecurring();

private:
    using Node = protocol::ArtNetNode;
    using Panel = RecorderOptionsPanel;
    struct CheckBox {
        QCheckBox* Panel::*box;
        bool (Node::*get)() const;
        void (Node::*set)(bool);
    };
    struct NumberField {
        QLineEdit* Panel::*field;
        int (Node::*get)() const;
        void (Node::*set)(int);
        int shownOffset;  // shown = stored + offset
        bool ranged;      // false: written unchecked
        int min, max, fallback;
    };
    struct AddressField {
        QLineEdit* Panel::*field;
        std::string (Node::*get)() const;
        void (Node::*set)(std::string_view);
    };
    struct PopUp {
        QComboBox* Panel::*popUp;
        int (Node::*get)() const;
        void (Node::*set)(int);
    };
    static const std::vector<CheckBox> kCheckBoxes;
    static const std::vector<NumberField> kNumberFields;
    static const std::vector<AddressField> kAddressFields;
    static const std::vector<PopUp> kPopUps;

    // Ticking one trigger source clears the other two.
    void exclusiveTrigger(QCheckBox* clicked);

    Panel& m_panel;
};

}  // namespace zeph::panels
