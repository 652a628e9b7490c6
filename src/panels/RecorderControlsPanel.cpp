/*
 * Builds one copy of the recorder's remote control as three stacked boxes: show, transport and
 * node status. The constructor does all the work, setting each public pointer as it makes the
 * widget; it connects no signals and fills in no node values. The copy argument goes into every
 * object name through one lambda, so both copies share this code and differ in their names.
 */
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
    // Each named widget below must take its name through this lambda, or the two copies would
    // carry the same name.
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(n("controlsView"));

    // The show the commands address.
    auto* showBox = new QGroupBox(tr("Show"), this);
    auto* show = makeForm();
    showBox->setLayout(show);
    // An item's index is its show number; item 0 is the master script (show
    // selector) or no follow-on show.
    QStringList shows;
    // Runs to 254 only; show 255 is added after the loop with its Blackout title. The loop's
    // number hides the form of the same name until the loop ends.
    for (int show = 1; show < kHighestShow; ++show) shows << QStringLiteral("Show %1").arg(show);
    shows << QStringLiteral("Show %1 (Blackout)").arg(kHighestShow);
    showSelector = makeCombo(showBox, n("showSelector"));
    // The fixed item goes in before the list, which shifts the shows by one: "Show 1" lands at
    // index 1 and the blackout show at index 255. Another item ahead of them would break the match
    // between index and show number.
    showSelector->addItem(tr("Master Script"));
    showSelector->addItems(shows);
    showSelector->setMaxVisibleItems(20);
    show->addRow(tr("Show:"), showSelector);
    nextShowSelector = makeCombo(showBox, n("nextShowSelector"));
    nextShowSelector->addItem(tr("None"));
    nextShowSelector->addItems(shows);
    nextShowSelector->setMaxVisibleItems(20);
    nextShowFollowLabel = makeLabel(showBox, n("nextShowFollowLabel"), tr("Followed by:"));
    // A label passed as a widget gets no buddy from the form layout, so it is set here.
    nextShowFollowLabel->setBuddy(nextShowSelector);
    show->addRow(nextShowFollowLabel, nextShowSelector);
    masterScript = new QPlainTextEdit(showBox);
    masterScript->setObjectName(n("masterScript"));
    // Tab moves on to the next control instead of putting a tab character into the script.
    masterScript->setTabChangesFocus(true);
    masterScript->setMinimumHeight(80);
    masterScriptLabel = makeLabel(showBox, n("masterScriptLabel"), tr("Master script:"));
    masterScriptLabel->setBuddy(masterScript);
    show->addRow(masterScriptLabel, masterScript);
    showDescription = makeField(showBox, n("showDescription"));
    show->addRow(tr("Description:"), showDescription);
    captureFileSize = makeDisplay(showBox, n("captureFileSize"), 12);
    show->addRow(tr("Recording size:"), captureFileSize);
    updateShow = makeButton(showBox, n("updateShow"), tr("Write Show"));
    deleteShow = makeButton(showBox, n("deleteShow"), tr("Delete…"));
    auto* showButtons = new QHBoxLayout;
    // Pushes both buttons to the right edge of the row.
    showButtons->addStretch();
    showButtons->addWidget(updateShow);
    showButtons->addWidget(deleteShow);
    show->addRow(showButtons);

    auto* transportBox = new QGroupBox(tr("Transport"), this);
    auto* transport = new QGridLayout(transportBox);
    play = makeButton(transportBox, n("play"), tr("Play"));
    stop = makeButton(transportBox, n("stop"), tr("Stop"));
    record = makeButton(transportBox, n("record"), tr("Record"));
    recordButtonEnable = makeCheck(transportBox, n("recordButtonEnable"), tr("Enable recording"));
    transport->addWidget(play, 0, 0);
    transport->addWidget(stop, 0, 1);
    transport->addWidget(record, 0, 2);
    // Sits directly below the Record button, in the same column.
    transport->addWidget(recordButtonEnable, 1, 2);
    // Both radio buttons are made with this group, which ties them together as one choice of
    // destination.
    controlsScopeGroup = makeGroup(transportBox, n("controlsScopeGroup"));
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(tr("Send to:"), transportBox));
    controlSelectedNode =
        makeRadio(transportBox, n("controlSelectedNode"), tr("Selected node"), controlsScopeGroup);
    controlBroadcast =
        makeRadio(transportBox, n("controlBroadcast"), tr("All nodes (broadcast)"), controlsScopeGroup);
    scopeRow->addWidget(controlSelectedNode);
    scopeRow->addWidget(controlBroadcast);
    scopeRow->addStretch();
    // Spans all three button columns, so the row does not widen the first one.
    transport->addLayout(scopeRow, 2, 0, 1, 3);

    auto* statusBox = new QGroupBox(tr("Node Status"), this);
    auto* status = new QGridLayout(statusBox);
    // A read-only value in column 1 of `row`, its caption before it.
    const auto statusValue = [&](int row, const char* name, const QString& caption) {
        auto* field = makeDisplay(statusBox, n(name));
        auto* label = new QLabel(caption, statusBox);
        label->setBuddy(field);
        status->addWidget(label, row, 0, Qt::AlignRight);
        status->addWidget(field, row, 1);
        return field;
    };
    // The button in column 2 of `row` that reads the row's value.
    const auto readButton = [&](int row, const char* name, const QString& tip) {
        auto* button = makeButton(statusBox, n(name), tr("Read"));
        button->setToolTip(tip);
        status->addWidget(button, row, 2);
        return button;
    };
    freeSpaceValue = statusValue(0, "freeSpaceValue", tr("Free space:"));
    freeSpace = readButton(0, "freeSpace", tr("Read the free space and the volume"));
    // This row has no button of its own, because the one for free space reads the volume as well.
    volumeValue = statusValue(1, "volumeValue", tr("Volume:"));
    clockValue = statusValue(2, "clockValue", tr("Clock:"));
    checkClock = readButton(2, "checkClock", tr("Read the node's clock"));
    ntpUpdate = makeButton(statusBox, n("ntpUpdate"), tr("Update Clock from NTP"));
    // Spans the value and button columns of the last row.
    status->addWidget(ntpUpdate, 3, 1, 1, 2, Qt::AlignRight);
    // Only the value column grows with the box.
    status->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(showBox);
    layout->addWidget(transportBox);
    layout->addWidget(statusBox);
    layout->addStretch();
}

}  // namespace zeph::panels
