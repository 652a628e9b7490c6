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

NetworkPanel::NetworkPanel(PanelCopy copy, QWidget* parent) : QWidget(parent) {
    const bool voxir = copy == PanelCopy::Voxir;
    const auto n = [copy](const char* base) { return twinName(QString::fromLatin1(base), copy); };
    setObjectName(voxir ? QStringLiteral("voxirNetworkTabView") : QStringLiteral("networkTabView"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);

    // Identity: who the node is (filled from its poll reply).
    auto* macBox = makeBox(this, n("macAddressBox"), tr("MAC Address"));
    auto* macLayout = new QVBoxLayout(macBox);
    macLayout->addWidget(makeDisplay(macBox, n("macAddress"), 17));

    auto* ipBox = makeBox(this, n("nodeIPAddressBox"), tr("Node IP Address"));
    auto* ipLayout = new QVBoxLayout(ipBox);
    auto* nodeIP = makeDisplay(ipBox, n("nodeIPAddress"));
    setAddressWidth(nodeIP);
    ipLayout->addWidget(nodeIP);

    auto* infoBox = makeBox(this, n("nodeInformationBox"), tr("Node Information"));
    auto* info = makeForm();
    infoBox->setLayout(info);
    info->addRow(tr("Model:"), makeDisplay(infoBox, n("deviceType")));
    auto* firmwareRow = new QHBoxLayout;
    firmwareRow->addWidget(makeDisplay(infoBox, n("firmwareVersion"), 8));
    auto* firmwareButton = makeButton(infoBox,
                                      voxir ? QStringLiteral("updateFirmwareVoxir")
                                            : QStringLiteral("updateFirmwareButton"),
                                      tr("Update Firmware…"));
    firmwareButton->setToolTip(tr("Put the node into its boot loader for a firmware upload"));
    firmwareRow->addWidget(firmwareButton);
    firmwareRow->addStretch();
    info->addRow(tr("Firmware:"), firmwareRow);
    info->addRow(tr("OEM code:"), makeDisplay(infoBox, n("oemCode"), 6));
    info->addRow(tr("Short name:"), makeField(infoBox, n("shortName")));
    info->addRow(tr("Long name:"), makeField(infoBox, n("longName")));
    auto* nameButton = makeButton(infoBox, n("updateName"), tr("Update Name"));
    nameButton->setToolTip(tr("Send the short and long name to the node"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addStretch();
    nameRow->addWidget(nameButton);
    info->addRow(nameRow);

    // Network settings stored in the node's settings record.
    auto* settingsBox = makeBox(this, n("networkSettingsBox"), tr("IP Settings"));
    auto* settings = makeForm();
    settingsBox->setLayout(settings);
    settings->addRow(tr("IP address:"), makeAddressField(settingsBox, n("ipAddress")));
    settings->addRow(tr("Subnet mask:"), makeAddressField(settingsBox, n("subnetMask")));
    settings->addRow(tr("Gateway:"), makeAddressField(settingsBox, n("gateway")));
    // Inside the box, so that it is hidden while the node's settings are not shown.
    auto* updateNetwork = makeButton(settingsBox, n("updateNetwork"), tr("Update Network Address…"));
    updateNetwork->setToolTip(tr("Send the IP settings and network mode to the node"));
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch();
    updateRow->addWidget(updateNetwork);
    settings->addRow(updateRow);

    auto* modeBox = makeBox(this, n("networkModeBox"), tr("Network Mode"));
    modeBox->setLayout(radioGrid(modeBox, n("networkMode"),
                                 {{n("networkModeStatic"), tr("Static IP")},
                                  {n("networkModeDHCP"), tr("DHCP")},
                                  {n("networkMode2Net"), tr("Art-Net 2.x.x.x")},
                                  {n("networkMode10Net"), tr("Art-Net 10.x.x.x")}},
                                 2));

    auto* igmpBox = makeBox(this, n("igmp2Box"), tr("IGMP"));
    auto* igmp = makeForm();
    igmpBox->setLayout(igmp);
    igmp->addRow(makeCheck(igmpBox, n("unsolicitedReport"), tr("Send unsolicited IGMP reports")));
    igmp->addRow(tr("Report period (s):"), makeField(igmpBox, n("unsolicitedPeriod"), 4));

    auto* left = new QVBoxLayout;
    auto* identityRow = new QHBoxLayout;
    identityRow->addWidget(macBox);
    identityRow->addWidget(ipBox);
    left->addLayout(identityRow);
    left->addWidget(infoBox);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(settingsBox);
    right->addWidget(modeBox);
    right->addWidget(igmpBox);
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    // Their actions arrive with later work; they start disabled.
    for (QPushButton* button : {firmwareButton, nameButton, updateNetwork}) button->setEnabled(false);
}

}  // namespace zeph::panels
