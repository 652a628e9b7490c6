// Every outlet the bindings use exists in the main window with the type they
// expect: a missing one would read as empty and be written as 0.

#include "PanelFixture.h"

namespace zeph::testing {
namespace {

// Binds a real window, runs the fills, the collects and the user actions once against a node that
// holds a poll reply and two settings records, then reads the names that were looked up in vain.
// The collector is declared before the first lookup and read after the last, so an outlet is
// covered when some call in between asks for it.
TEST(OutletsTest, EveryOutletTheBindingsUseIsInTheWindow) {
    MissingOutlets missing;
    ui::MainWindow window;
    discovery::Controls controls(&window);
    panels::PanelBindings bindings(controls, window.panels(), [] { return std::string("VoXIR4 PRO"); });

    auto n = std::make_unique<protocol::ArtNetNode>();
    n->inputArtPollReply(discovery::toDatagram(voxir4Pro(3, 7).bytes()));
    n->inputKorvaneSettingsReply(discovery::toDatagram(LegacySettings{}.bytes()));
    n->inputKorvaneSettingsNewReply(discovery::toDatagram(ExtendedSettings{}.bytes()));
    bindings.fillNetworkTab(*n);
    bindings.fillPortTabs(*n);
    bindings.fillNetworkTabSettingsNew(*n);
    bindings.fillVoxirNetworkTab(*n);
    bindings.fillPortTabsNew(*n);
    bindings.updateNodeObject(n.get());
    bindings.updateNodeObjectNew(n.get());
    bindings.networkVoxir().collectVoxir(*n);
    bindings.portA().collectLegacy(*n);
    bindings.portA().collectSettingsNew(*n);
    bindings.recorderVoxir().collect(*n);

    for (auto copy : {&panels::PanelBindings::network, &panels::PanelBindings::networkVoxir}) {
        (bindings.*copy)().unsolicitedReport();
    }
    // Index 0 stands for port A, 1 to 4 for the numbered ports.
    for (int p = 0; p <= 4; ++p) {
        panels::DmxPortBinding& port = p == 0 ? bindings.portA() : bindings.port(p);
        port.rdmDiscoveryPeriodPlus();
        port.rdmDiscoveryPeriodMinus();
        port.dmxInFullFrameAction();
        port.dmxOutFullFrameAction();
        // Ports 2 to 4 lay out no threshold slider, so asking them for it would itself add a
        // missing name.
        if (p <= 1) port.artnetBroadcastThresholdChange(port.outlet("artnetBroadcastThreshold", "Value"));
    }
    for (auto copy : {&panels::PanelBindings::recorder, &panels::PanelBindings::recorderVoxir}) {
        (bindings.*copy)().zEPHTriggerAction();
        (bindings.*copy)().zEPHControlAction();
        (bindings.*copy)().playbackTriggerUniverseAction();
        (bindings.*copy)().dstSpecifiedRecurring();
    }
    for (const char* field : {"universe1Text", "voxirUniverse1Text", "universeFilter1", "pixelCount1"}) {
        bindings.validation().controlTextDidChange(window.findChild<QLineEdit*>(field));
    }
    // Joining the names makes a failure print which outlets are missing.
    EXPECT_EQ(missing.names().join(", ").toStdString(), "");
}

}  // namespace
}  // namespace zeph::testing
