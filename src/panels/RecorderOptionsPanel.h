#pragma once
// The recorder, trigger, clock and file-access options of current nodes: one
// copy in each panel set (the views recorderView and recorderViewVoxir).

#include <QWidget>

#include "panels/PanelWidgets.h"

namespace zeph::panels {

class RecorderOptionsPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecorderOptionsPanel(PanelCopy copy, QWidget* parent = nullptr);
};

}  // namespace zeph::panels
