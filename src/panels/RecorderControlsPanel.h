#pragma once
// The show recorder's remote control: one copy in each panel set (the views
// controlsView and controlsViewVoxir).

#include <QWidget>

#include "panels/PanelWidgets.h"

namespace zeph::panels {

class RecorderControlsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecorderControlsPanel(PanelCopy copy, QWidget* parent = nullptr);
};

}  // namespace zeph::panels
