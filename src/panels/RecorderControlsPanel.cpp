#include "panels/RecorderControlsPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeph::panels {

RecorderControlsPanel::RecorderControlsPanel(PanelCopy copy, QWidget* parent) : QWidget(parent) {
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(n("controlsView"));

    // The show the commands address. Item 0 is the master script (show
    // selector) or no follow-on show; the shows 1 to 255 are appended at start-up.
    auto* showBox = new QGroupBox(tr("Show"), this);
    auto* show = makeForm();
    showBox->setLayout(show);
    auto* selector = makeCombo(showBox, n("showSelector"));
    selector->addItem(tr("Master Script"));
    selector->setMaxVisibleItems(20);
    show->addRow(tr("Show:"), selector);
    auto* next = makeCombo(showBox, n("nextShowSelector"));
    next->addItem(tr("None"));
    next->setMaxVisibleItems(20);
    auto* nextLabel = makeLabel(showBox, n("nextShowFollowLabel"), tr("Followed by:"));
    nextLabel->setBuddy(next);
    show->addRow(nextLabel, next);
    auto* script = new QPlainTextEdit(showBox);
    script->setObjectName(n("masterScript"));
    script->setTabChangesFocus(true);
    script->setMinimumHeight(80);
    auto* scriptLabel = makeLabel(showBox, n("masterScriptLabel"), tr("Master script:"));
    scriptLabel->setBuddy(script);
    show->addRow(scriptLabel, script);
    show->addRow(tr("Description:"), makeField(showBox, n("showDescription")));
    show->addRow(tr("Recording size:"), makeDisplay(showBox, n("captureFileSize"), 12));
    auto* showButtons = new QHBoxLayout;
    showButtons->addStretch();
    showButtons->addWidget(makeButton(showBox, n("updateShow"), tr("Write Show")));
    showButtons->addWidget(makeButton(showBox, n("deleteShow"), tr("Delete…")));
    show->addRow(showButtons);

    auto* transportBox = new QGroupBox(tr("Transport"), this);
    auto* transport = new QGridLayout(transportBox);
    transport->addWidget(makeButton(transportBox, n("play"), tr("Play")), 0, 0);
    transport->addWidget(makeButton(transportBox, n("stop"), tr("Stop")), 0, 1);
    transport->addWidget(makeButton(transportBox, n("record"), tr("Record")), 0, 2);
    transport->addWidget(makeCheck(transportBox, n("recordButtonEnable"), tr("Enable recording")), 1, 2);
    auto* scope = makeGroup(transportBox, n("controlsScopeGroup"));
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(tr("Send to:"), transportBox));
    scopeRow->addWidget(makeRadio(transportBox, n("controlSelectedNode"), tr("Selected node"), scope));
    scopeRow->addWidget(makeRadio(transportBox, n("controlBroadcast"), tr("All nodes (broadcast)"), scope));
    scopeRow->addStretch();
    transport->addLayout(scopeRow, 2, 0, 1, 3);

    auto* statusBox = new QGroupBox(tr("Node Status"), this);
    auto* status = new QGridLayout(statusBox);
    const struct {
        const char* caption;
        const char* field;
        const char* button;   // outlet of the button that reads it, or nullptr
        const char* buttonText;
        const char* tip;
    } rows[] = {
        {"Free space:", "freeSpaceValue", "freeSpace", "Read", "Read the free space and the volume"},
        {"Volume:", "volumeValue", nullptr, nullptr, nullptr},
        {"Clock:", "clockValue", "checkClock", "Read", "Read the node's clock"},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* field = makeDisplay(statusBox, n(r.field));
        auto* label = new QLabel(tr(r.caption), statusBox);
        label->setBuddy(field);
        status->addWidget(label, row, 0, Qt::AlignRight);
        status->addWidget(field, row, 1);
        if (r.button) {
            auto* button = makeButton(statusBox, n(r.button), tr(r.buttonText));
            button->setToolTip(tr(r.tip));
            status->addWidget(button, row, 2);
        }
        ++row;
    }
    status->addWidget(makeButton(statusBox, n("ntpUpdate"), tr("Update Clock from NTP")), row, 1, 1, 2,
                      Qt::AlignRight);
    status->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(showBox);
    layout->addWidget(transportBox);
    layout->addWidget(statusBox);
    layout->addStretch();
}

}  // namespace zeph::panels
