#pragma once
// The pixel output panel's behaviour: fills it from a pixel controller's
// pixel record and shows what the firmware version offers, keeps the slider
// value texts and the model's coupling of the pixel-type and colour-order
// pop-ups, and collects the panel back into the record.

#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <variant>

#include "panels/PixelOutputPanel.h"
#include "protocol/ArtNetNode.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zeph::panels {

class PixelOutputBinding : public QObject {
    Q_OBJECT
public:
    // Model name of the selected node; empty text when none is selected.
    using SelectedModel = std::function<std::string()>;
    // A "VoXIR" drives its outputs with code 67 where 69 is chosen.
    static constexpr int kVoxirReplacedType = 69, kVoxirReplacementType = 67;

    // controlsView: the pixel set's recorder controls, which the firmware
    // version shows or hides with this panel's boxes.
    PixelOutputBinding(PixelOutputPanel& panel, QWidget& controlsView, SelectedModel selectedModel,
                       QObject* parent = nullptr);

    // Firmware 3.1 and later have the show recorder.
    static bool hasRecorder(const protocol::ArtNetNode& node);

    PixelOutputPanel& panel() const { return m_panel; }

    // fillVoxirTabs: from the node's pixel record. Sets controls from code
    // only, so no pop-up action and no field check runs.
    void fill(protocol::ArtNetNode& node);
    // Into the pixel record: the last step of updateNodeVoxirObject.
    void collect(protocol::ArtNetNode& node);

    // Actions. The pop-up actions run on the user's choice only.
    void outputRateAction();
    void masterLevelAction();
    void altMasterLevelAction();
    void pixelTypeAction(QComboBox* sender);
    void colorOrderAction(QComboBox* sender);

private:
    using Node = protocol::ArtNetNode;
    using View = PixelOutputView;
    // One per-entry setting of an output: its control, its accessors and
    // the offset it is shown with (a universe is shown one-based).
    struct EntrySetting {
        std::variant<QComboBox* View::*, QLineEdit* View::*, QCheckBox* View::*> control;
        int (Node::*get)(int) const;
        void (Node::*set)(int, int);
        int shownOffset = 0;
    };
    // Outputs 1 to 4 use entries 0 to 3, their alternate mappings entries 4 to 7.
    static const std::array<EntrySetting, 9> kOutputSettings;
    static const std::array<EntrySetting, 5> kAltMappingSettings;
    static constexpr int kAltMappingEntry = PixelOutputPanel::kOutputs;

    void showFor(const Node& node);
    static void fillSetting(const EntrySetting& setting, View& view, const Node& node, int entry);
    // The value the setting's control holds, for the record.
    static int collectedValue(const EntrySetting& setting, const View& view, const Node& node,
                              int entry);
    // The pop-ups of popUp's kind that follow sender on the selected model
    // select sender's item.
    void couple(QComboBox* View::*popUp, QComboBox* sender);

    PixelOutputPanel& m_panel;
    QWidget& m_controlsView;
    SelectedModel m_selectedModel;
};

}  // namespace zeph::panels
