#include "panels/PixelOutputBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "panels/ControlValues.h"
#include "panels/NetworkPanelBinding.h"

namespace zeph::panels {

using protocol::ArtNetNode;

namespace {

using Panel = PixelOutputPanel;
constexpr int kShownOneBased = 1;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

const std::array<PixelOutputBinding::EntrySetting, 9> PixelOutputBinding::kOutputSettings{{
    {&View::pixelType, &Node::GetPixelType, &Node::SetVoxirPixelType},
    {&View::pixelCount, &Node::GetPixelCount, &Node::SetVoxirPixelCount},
    {&View::nullPixels, &Node::GetNullPixels, &Node::SetVoxirNullPixels},
    {&View::colorOrder, &Node::GetColorOrder, &Node::SetVoxirColorOrder},
    {&View::startUniverse, &Node::GetStartUniverse, &Node::SetVoxirStartUniverse, kShownOneBased},
    {&View::startChannel, &Node::GetStartChannel, &Node::SetVoxirStartChannel},
    {&View::pixelGroupSize, &Node::GetPixelGroupSize, &Node::SetVoxirPixelGroupSize},
    {&View::zigZag, &Node::GetZigZag, &Node::SetVoxirZigZag},
    {&View::direction, &Node::GetDirection, &Node::SetVoxirDirection},
}};

const std::array<PixelOutputBinding::EntrySetting, 5> PixelOutputBinding::kAltMappingSettings{{
    {&View::startUniverseAlt, &Node::GetStartUniverse, &Node::SetVoxirStartUniverse, kShownOneBased},
    {&View::startChannelAlt, &Node::GetStartChannel, &Node::SetVoxirStartChannel},
    {&View::pixelGroupSizeAlt, &Node::GetPixelGroupSize, &Node::SetVoxirPixelGroupSize},
    {&View::zigZagAlt, &Node::GetZigZag, &Node::SetVoxirZigZag},
    {&View::directionAlt, &Node::GetDirection, &Node::SetVoxirDirection},
}};

PixelOutputBinding::PixelOutputBinding(PixelOutputPanel& panel, QWidget& controlsView,
                                       SelectedModel selectedModel, QObject* parent)
    : QObject(parent),
      m_panel(panel),
      m_controlsView(controlsView),
      m_selectedModel(std::move(selectedModel)) {
    connect(m_panel.outputRate, &QSlider::valueChanged, this, &PixelOutputBinding::outputRateAction);
    connect(m_panel.masterLevel, &QSlider::valueChanged, this, &PixelOutputBinding::masterLevelAction);
    connect(m_panel.altMasterLevel, &QSlider::valueChanged, this,
            &PixelOutputBinding::altMasterLevelAction);
    // activated: the user's choice, never a selection made from code.
    for (PixelOutputView* output : m_panel.outputs) {
        QComboBox* pixelType = output->pixelType;
        QComboBox* colorOrder = output->colorOrder;
        connect(pixelType, &QComboBox::activated, this,
                [this, pixelType] { pixelTypeAction(pixelType); });
        connect(colorOrder, &QComboBox::activated, this,
                [this, colorOrder] { colorOrderAction(colorOrder); });
    }
}

// ---- Fill -------------------------------------------------------------------------

void PixelOutputBinding::fill(ArtNetNode& node) {
    // 1. What this firmware version offers.
    showFor(node);
    // 2. Output rate.
    setSliderValue(m_panel.outputRate, node.GetOutputRate(), Panel::kByteMin, Panel::kByteMax);
    outputRateAction();
    // 3. Sync and mapping mode: the item at the stored position, which is the
    // item with that tag; a position without an item shows its code.
    selectTag(m_panel.syncMode, node.GetSyncMode());
    selectTag(m_panel.mappingMode, node.GetMappingMode());
    // 4. Master levels and the alternate mapping's priority.
    setSliderValue(m_panel.masterLevel, node.GetMasterLevel(), Panel::kByteMin, Panel::kByteMax);
    masterLevelAction();
    setText(m_panel.altMappingPriority, QString::number(node.GetAltMappingPriority()));
    setSliderValue(m_panel.altMasterLevel, node.GetAltMasterLevel(), Panel::kByteMin,
                   Panel::kByteMax);
    altMasterLevelAction();
    // 5. Universe filters, one-based, with their port addresses. The panel
    // fill has put every field back on the neutral background.
    for (int f = 1; f <= Panel::kUniverseFilters; ++f) {
        const int stored = node.GetFilterUniverse(f - 1);
        setText(m_panel.universeFilter[f - 1], QString::number(stored + 1));
        m_panel.filterPortAddress(f).show(stored & 0x7FFF);
    }
    // 6. Output N from entry N - 1, its alternate mapping from entry N + 3.
    for (int n = 1; n <= Panel::kOutputs; ++n) {
        View& view = *m_panel.outputs[n - 1];
        for (const EntrySetting& setting : kOutputSettings) fillSetting(setting, view, node, n - 1);
        for (const EntrySetting& setting : kAltMappingSettings)
            fillSetting(setting, view, node, kAltMappingEntry + n - 1);
    }
    // 7. The panel's views.
    m_panel.modeView->setVisible(true);
    for (PixelOutputView* output : m_panel.outputs) output->setVisible(true);
}

bool PixelOutputBinding::hasRecorder(const Node& node) { return firmwareAtLeast(node, 3, 1); }

void PixelOutputBinding::showFor(const Node& node) {
    // Up to 3.0: universe filters and the sync and mapping modes; from 3.1 the
    // recorder; from 3.3 the master levels; from 3.7 the alternate mappings.
    const bool early = !hasRecorder(node);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_panel.universeFilterBox, m_panel.syncModeLabel, m_panel.syncMode,
             m_panel.mappingModeLabel, m_panel.mappingMode})
        widget->setVisible(early);
    m_controlsView.setVisible(!early);
    m_panel.masterLevelBox->setVisible(firmwareAtLeast(node, 3, 3));
    const bool altMappings = firmwareAtLeast(node, 3, 7);
    for (PixelOutputView* output : m_panel.outputs) output->altMappingBox->setVisible(altMappings);
}

void PixelOutputBinding::fillSetting(const EntrySetting& setting, View& view, const Node& node,
                                     int entry) {
    const int stored = (node.*setting.get)(entry);
    std::visit(Overloaded{
                   [&](QComboBox* View::*popUp) { selectTag(view.*popUp, stored); },
                   [&](QLineEdit* View::*field) {
                       setText(view.*field, QString::number(stored + setting.shownOffset));
                   },
                   [&](QCheckBox* View::*box) { setChecked(view.*box, stored != 0); },
               },
               setting.control);
}

// ---- Collect ----------------------------------------------------------------------

void PixelOutputBinding::collect(ArtNetNode& node) {
    // 1. Rates, levels and priority, as their controls read (the record keeps
    // the low 8 bits).
    node.SetVoxirUpdateRate(integerOf(m_panel.outputRate));
    node.SetVoxirMasterLevel(integerOf(m_panel.masterLevel));
    node.SetVoxirAltMappingPriority(integerOf(m_panel.altMappingPriority));
    node.SetVoxirAltMasterLevel(integerOf(m_panel.altMasterLevel));
    // 2. Modes by tag.
    node.SetVoxirSyncMode(selectedTag(m_panel.syncMode));
    node.SetVoxirMappingMode(selectedTag(m_panel.mappingMode));
    // 3. Universe filters, zero-based.
    for (int f = 1; f <= Panel::kUniverseFilters; ++f)
        node.SetVoxirUniverseFilter(f - 1, integerOf(m_panel.universeFilter[f - 1]) - 1);
    // 4. A "VoXIR" shows, and stores, 67 where 69 is chosen.
    if (node.GetDeviceType() == "VoXIR") {
        for (PixelOutputView* output : m_panel.outputs) {
            if (selectedTag(output->pixelType) == kVoxirReplacedType)
                selectTag(output->pixelType, kVoxirReplacementType);
        }
    }
    // 5.-6. Setting by setting, outputs 1 to 4 into entries 0 to 3, then
    // their alternate mappings into entries 4 to 7.
    const auto collectInto = [&node, this](const auto& settings, int firstEntry) {
        for (const EntrySetting& setting : settings) {
            for (int n = 1; n <= Panel::kOutputs; ++n) {
                const int entry = firstEntry + n - 1;
                const View& view = *m_panel.outputs[n - 1];
                (node.*setting.set)(entry, collectedValue(setting, view, node, entry));
            }
        }
    };
    collectInto(kOutputSettings, 0);
    collectInto(kAltMappingSettings, kAltMappingEntry);
}

int PixelOutputBinding::collectedValue(const EntrySetting& setting, const View& view,
                                       const Node& node, int entry) {
    return std::visit(Overloaded{
                          [&](QComboBox* View::*popUp) { return selectedTag(view.*popUp); },
                          [&](QLineEdit* View::*field) {
                              return integerOf(view.*field) - setting.shownOffset;
                          },
                          // On keeps the node's own non-zero code; off is 0.
                          [&](QCheckBox* View::*box) {
                              if (!(view.*box)->isChecked()) return 0;
                              const int stored = (node.*setting.get)(entry);
                              return stored != 0 ? stored : 1;
                          },
                      },
                      setting.control);
}

// ---- Actions ----------------------------------------------------------------------

void PixelOutputBinding::outputRateAction() {
    const auto rate = static_cast<unsigned long>(integerOf(m_panel.outputRate));
    setText(m_panel.outputRateValue, QString::asprintf("%luHz", rate));
}

void PixelOutputBinding::masterLevelAction() {
    setText(m_panel.masterLevelValue, QString::number(integerOf(m_panel.masterLevel)));
}

void PixelOutputBinding::altMasterLevelAction() {
    setText(m_panel.altMasterLevelValue, QString::number(integerOf(m_panel.altMasterLevel)));
}

void PixelOutputBinding::pixelTypeAction(QComboBox* sender) { couple(&View::pixelType, sender); }

void PixelOutputBinding::colorOrderAction(QComboBox* sender) { couple(&View::colorOrder, sender); }

void PixelOutputBinding::couple(QComboBox* View::*popUp, QComboBox* sender) {
    const std::string model = m_selectedModel ? m_selectedModel() : std::string();
    // "VoXIR": all four outputs follow; "VoXIR4 PRO": outputs 1 and 2 follow
    // each other, 3 and 4 stay alone.
    const bool firstPair = sender == m_panel.outputs[0]->*popUp || sender == m_panel.outputs[1]->*popUp;
    int followers = 0;
    if (model == "VoXIR") followers = Panel::kOutputs;
    if (model == "VoXIR4 PRO" && firstPair) followers = 2;
    // The same item is the one with the sender's tag: the lists are alike, and
    // a code without an item travels with its "Unknown" item.
    const int tag = selectedTag(sender);
    for (int o = 0; o < followers; ++o) {
        QComboBox* follower = m_panel.outputs[o]->*popUp;
        if (follower != sender) selectTag(follower, tag);
    }
}

}  // namespace zeph::panels
