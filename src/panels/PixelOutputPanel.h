#pragma once
// The pixel controller's pixel settings: the controller-wide settings and
// universe filters (view voxirModeTabView) and the four outputs with their
// alternate mappings (views out1View … out4View).

#include <QWidget>

namespace zeph::panels {

// One LED output N and its alternate mapping (view outNView).
class PixelOutputView : public QWidget {
    Q_OBJECT
public:
    explicit PixelOutputView(int output, QWidget* parent = nullptr);
};

class PixelOutputPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOutputs = 4;
    static constexpr int kUniverseFilters = 16;

    explicit PixelOutputPanel(QWidget* parent = nullptr);
};

}  // namespace zeph::panels
