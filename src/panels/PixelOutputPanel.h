#pragma once
// The pixel controller's pixel settings: the controller-wide settings and
// universe filters (view voxirModeTabView) and the four outputs with their
// alternate mappings (views out1View … out4View). Each member is named after
// its widget's outlet, less the output or filter number.

#include <QWidget>
#include <array>

#include "panels/PortAddressDisplay.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace zeph::panels {

// One LED output N and its alternate mapping (view outNView).
class PixelOutputView : public QWidget {
    Q_OBJECT
public:
    explicit PixelOutputView(int output, QWidget* parent = nullptr);

    QComboBox* pixelType;   // pixelTypeN
    QLineEdit* pixelCount;
    QLineEdit* nullPixels;
    QComboBox* colorOrder;
    QLineEdit* startUniverse;
    QLineEdit* startChannel;
    QLineEdit* pixelGroupSize;
    QLineEdit* zigZag;
    QCheckBox* direction;

    // The alternate mapping (altMappingNBox; its fields are startUniverseNAlt …).
    QGroupBox* altMappingBox;
    QLineEdit* startUniverseAlt;
    QLineEdit* startChannelAlt;
    QLineEdit* pixelGroupSizeAlt;
    QLineEdit* zigZagAlt;
    QCheckBox* directionAlt;
};

class PixelOutputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOutputs = 4;
    static constexpr int kUniverseFilters = 16;
    // The three sliders each hold one byte of the record.
    static constexpr int kByteMin = 0, kByteMax = 255;

    explicit PixelOutputPanel(QWidget* parent = nullptr);

    // The item lists of pixelTypeN and colorOrderN, each item's tag the stored code.
    static void addPixelTypes(QComboBox* combo);
    static void addColourOrders(QComboBox* combo);

    // The controller-wide settings (view voxirModeTabView).
    QWidget* modeView;
    QSlider* outputRate;
    QLineEdit* outputRateValue;
    QComboBox* syncMode;
    QLabel* syncModeLabel;
    QComboBox* mappingMode;
    QLabel* mappingModeLabel;
    QGroupBox* masterLevelBox;
    QSlider* masterLevel;
    QLineEdit* masterLevelValue;
    QSlider* altMasterLevel;
    QLineEdit* altMasterLevelValue;
    QLineEdit* altMappingPriority;

    // Universe filters 1 to 16 at [0] to [15], each with the port address it
    // stands for (read-only).
    QGroupBox* universeFilterBox;
    std::array<QLineEdit*, kUniverseFilters> universeFilter;
    std::array<QLineEdit*, kUniverseFilters> filterNet;
    std::array<QLineEdit*, kUniverseFilters> filterSubNet;
    std::array<QLineEdit*, kUniverseFilters> filterUni;
    // The port-address display of universe filter `filter` (1 to 16).
    PortAddressDisplay filterPortAddress(int filter) const {
        return {filterNet.at(filter - 1), filterSubNet.at(filter - 1), filterUni.at(filter - 1)};
    }

    // Outputs 1 to 4 at [0] to [3].
    std::array<PixelOutputView*, kOutputs> outputs;
};

}  // namespace zeph::panels
