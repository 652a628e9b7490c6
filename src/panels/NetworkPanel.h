#pragma once
// The network and identity panel: one copy in each panel set. The widget is
// the view networkTabView (DMX nodes) or voxirNetworkTabView (pixel controllers).

#include <QWidget>

#include "panels/PanelWidgets.h"

namespace zeph::panels {

class NetworkPanel : public QWidget {
    Q_OBJECT
public:
    explicit NetworkPanel(PanelCopy copy, QWidget* parent = nullptr);
};

}  // namespace zeph::panels
