/*
 * Builds one copy of the network and identity panel, for DMX nodes or for pixel controllers. The
 * constructor makes the boxes and their controls, keeps them in public pointers and sets them out
 * in two columns, identity on the left and settings, mode and IGMP on the right. It fills in no
 * node values and connects no signals. The right column is remembered because addNodeWideBox later
 * puts boxes into it.
 */
#include "panels/NetworkPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeph::panels {

NetworkPanel::NetworkPanel(PanelCopy copy, QWidget* parent) : QWidget(parent), m_copy(copy) {
    const bool voxir = copy == PanelCopy::Voxir;
    // Control names go through n, so the two copies get different object names from the same line.
    // The view and the firmware button spell out both names, since theirs are not a base name with
    // the suffix added. Captions and layout do not depend on the copy.
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(voxir ? QStringLiteral("voxirNetworkTabView") : QStringLiteral("networkTabView"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);

    // Identity: who the node is (filled from its poll reply).
    auto* macBox = macAddressBox = makeBox(this, n("macAddressBox"), tr("MAC Address"));
    auto* macLayout = new QVBoxLayout(macBox);
    macLayout->addWidget(macAddress = makeDisplay(macBox, n("macAddress"), 17));

    auto* ipBox = nodeIPAddressBox = makeBox(this, n("nodeIPAddressBox"), tr("Node IP Address"));
    auto* ipLayout = new QVBoxLayout(ipBox);
    auto* nodeIP = nodeIPAddress = makeDisplay(ipBox, n("nodeIPAddress"));
    setAddressWidth(nodeIP);
    ipLayout->addWidget(nodeIP);

    auto* infoBox = nodeInformationBox = makeBox(this, n("nodeInformationBox"), tr("Node Information"));
    auto* info = makeForm();
    infoBox->setLayout(info);
    info->addRow(tr("Model:"), deviceType = makeDisplay(infoBox, n("deviceType")));
    // The display and the button share one form row; the closing stretch keeps the button next to
    // the display.
    auto* firmwareRow = new QHBoxLayout;
    firmwareRow->addWidget(firmwareVersion = makeDisplay(infoBox, n("firmwareVersion"), 8));
    auto* firmwareButton = updateFirmware = makeButton(infoBox,
                                      voxir ? QStringLiteral("updateFirmwareVoxir")
                                            : QStringLiteral("updateFirmwareButton"),
                                      tr("Update Firmware…"));
    firmwareButton->setToolTip(tr("Put the node into its boot loader for a firmware upload"));
    firmwareRow->addWidget(firmwareButton);
    firmwareRow->addStretch();
    info->addRow(tr("Firmware:"), firmwareRow);
    info->addRow(tr("OEM code:"), oemCode = makeDisplay(infoBox, n("oemCode"), 6));
    info->addRow(tr("Short name:"), shortName = makeField(infoBox, n("shortName")));
    info->addRow(tr("Long name:"), longName = makeField(infoBox, n("longName")));
    auto* nameButton = updateName = makeButton(infoBox, n("updateName"), tr("Update Name"));
    nameButton->setToolTip(tr("Send the short and long name to the node"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch();
    nameRow->addWidget(nameButton);
    info->addRow(nameRow);

    // Network settings stored in the node's settings record.
    auto* settingsBox = networkSettingsBox = makeBox(this, n("networkSettingsBox"), tr("IP Settings"));
    auto* settings = makeForm();
    settingsBox->setLayout(settings);
    settings->addRow(tr("IP address:"), ipAddress = makeAddressField(settingsBox, n("ipAddress")));
    settings->addRow(tr("Subnet mask:"), subnetMask = makeAddressField(settingsBox, n("subnetMask")));
    settings->addRow(tr("Gateway:"), gateway = makeAddressField(settingsBox, n("gateway")));
    // Inside the box, so that it is hidden while the node's settings are not shown.
    updateNetwork = makeButton(settingsBox, n("updateNetwork"), tr("Update Network Address…"));
    updateNetwork->setToolTip(tr("Send the IP settings and network mode to the node"));
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch();
    updateRow->addWidget(updateNetwork);
    settings->addRow(updateRow);

    auto* modeBox = networkModeBox = makeBox(this, n("networkModeBox"), tr("Network Mode"));
    // The four radio buttons below join this one group. NetworkPanelBinding reaches them through
    // member pointers, not by position, so their order here matters only for the display.
    networkMode = makeGroup(modeBox, n("networkMode"));
    networkModeStatic = makeRadio(modeBox, n("networkModeStatic"), tr("Static IP"), networkMode);
    networkModeDHCP = makeRadio(modeBox, n("networkModeDHCP"), tr("DHCP"), networkMode);
    networkMode2Net = makeRadio(modeBox, n("networkMode2Net"), tr("Art-Net 2.x.x.x"), networkMode);
    networkMode10Net = makeRadio(modeBox, n("networkMode10Net"), tr("Art-Net 10.x.x.x"), networkMode);
    modeBox->setLayout(
        radioGrid({networkModeStatic, networkModeDHCP, networkMode2Net, networkMode10Net}, 2));

    auto* igmpBox = igmp2Box = makeBox(this, n("igmp2Box"), tr("IGMP"));
    auto* igmp = makeForm();
    igmpBox->setLayout(igmp);
    igmp->addRow(unsolicitedReport =
                     makeCheck(igmpBox, n("unsolicitedReport"), tr("Send unsolicited IGMP reports")));
    igmp->addRow(tr("Report period (s):"), unsolicitedPeriod = makeField(igmpBox, n("unsolicitedPeriod"), 4));

    auto* left = new QVBoxLayout;
    auto* identityRow = new QHBoxLayout;
    identityRow->addWidget(macBox);
    identityRow->addWidget(ipBox);
    left->addLayout(identityRow);
    left->addWidget(infoBox);
    // Takes the height left over, so that the boxes stay together at the top.
    left->addStretch();

    auto* right = m_rightColumn = new QVBoxLayout;
    right->addWidget(settingsBox);
    right->addWidget(modeBox);
    right->addWidget(igmpBox);
    // This stretch has to stay the last item of the column: addNodeWideBox finds its place by
    // counting back one from the end.
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    // The width is shared about 3 to 2 to 1, as far as the contents allow. Column 2 holds nothing
    // and stays as a margin: of 1200 pixels, roughly 600, 400 and 200.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    // Their actions arrive with later work; they start disabled.
    for (QPushButton* button : {firmwareButton, nameButton, updateNetwork}) button->setEnabled(false);
}

// The constructor leaves three boxes and the stretch, so the count is 4 and the first box goes in
// at index 3; the next call finds 5 and inserts at 4, which keeps the boxes in the order of the
// calls. Inserting also makes the box a child of this panel, so it leaves its former parent and is
// deleted with this one.
void NetworkPanel::addNodeWideBox(QGroupBox* box) {
    // Before the column's closing stretch.
    m_rightColumn->insertWidget(m_rightColumn->count() - 1, box);
}

}  // namespace zeph::panels
