/*
 * Builds a flat widget tree that a controller can search by objectName without loading the real
 * layout. The constructor sends most widgets through add(), which names them and puts them in one
 * vertical layout. Tab pages go through tab() and radio buttons through radios(), which need a
 * different parent or a group of their own. Names needed in two versions are made in a loop over
 * two suffixes.
 */
#pragma once
// A bare window holding every outlet the controller touches, by objectName,
// with the kinds of widget the real layout uses.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace zeph::testing {

class StandInWindow : public QWidget {
public:
    StandInWindow() {
        // Passing this installs the layout on the window. It has to come first, because add()
        // reaches it through layout(), which returns null until then.
        auto* layout = new QVBoxLayout(this);
        auto* stack = add<QStackedWidget>("panelSets");
        auto* dmx = new QTabWidget;
        dmx->setObjectName("deviceTabs");
        auto* pixel = new QTabWidget;
        pixel->setObjectName("voxirDeviceTabs");
        stack->addWidget(dmx);
        stack->addWidget(pixel);
        for (const char* page : {"networkTabView", "portsTab", "recorderTab"}) tab(dmx, page);
        for (const char* page :
             {"voxirNetworkTabView", "voxirPort1View", "voxirModeTabView", "recorderTabVoxir"})
            tab(pixel, page);

        for (const char* name : {"ipAddress", "subnetMask", "gateway", "nodeReport", "universe1Text"})
            add<QLineEdit>(name);
        // Each name in this loop is made twice, for example as macAddress and as macAddressVoxir.
        for (const char* s : {"", "Voxir"}) {
            const QString suffix = QString::fromLatin1(s);
            for (const char* name :
                 {"macAddress", "nodeIPAddress", "deviceType", "firmwareVersion", "shortName",
                  "longName", "oemCode", "showDescription", "freeSpaceValue", "volumeValue",
                  "clockValue", "captureFileSize"})
                add<QLineEdit>(name + suffix);
            add<QPlainTextEdit>("masterScript" + suffix);
            add<QLabel>("masterScriptLabel" + suffix);
            add<QLabel>("nextShowFollowLabel" + suffix);
            for (const char* name : {"recordEnable", "recordButtonEnable"})
                add<QCheckBox>(name + suffix);
            radios({"controlSelectedNode" + suffix, "controlBroadcast" + suffix});
            for (const char* name : {"record", "play", "stop", "updateShow", "deleteShow"})
                add<QPushButton>(name + suffix);
            // The comparison uses the name without its suffix, so both versions of a menu start
            // with the same entry.
            for (const char* name : {"showSelector", "nextShowSelector"})
                add<QComboBox>(name + suffix)->addItem(name == QLatin1String("showSelector")
                                                           ? "Master Script"
                                                           : "None");
            for (const char* name : {"macAddressBox", "nodeIPAddressBox", "networkSettingsBox",
                                     "networkModeBox", "nodeInformationBox", "igmp2Box"})
                add<QGroupBox>(name + suffix);
            for (const char* name : {"recorderView", "controlsView"}) add<QWidget>(name + suffix);
            add<QPushButton>("updateName" + suffix);
        }
        radios({"networkMode2Net", "networkMode10Net", "networkModeDHCP", "networkModeStatic"});
        for (const char* name : {"scan", "updateNetwork", "updateFirmwareButton",
                                 "updateFirmwareVoxir", "freeSpace", "checkClock", "ntpUpdate"})
            add<QPushButton>(name);
        for (const char* name :
             {"port1View", "port2View", "port3View", "port4View", "out1View", "out2View",
              "out3View", "out4View"})
            add<QWidget>(name);
        add<QComboBox>("ipSelect");
        add<QTableView>("deviceTable");
        add<QProgressBar>("scanProgress");
        add<QLabel>("nodeCount");
        (void)layout;
    }

    // The layout makes the window the parent of the new widget, and so its owner. The typed
    // pointer lets a caller go on with the widget, as the menu loop does with addItem().
    template <typename T>
    T* add(const QString& name) {
        auto* w = new T;
        w->setObjectName(name);
        layout()->addWidget(w);
        return w;
    }

private:
    // addTab() takes ownership of the page, so it must not go through add(), which would place it
    // in the window's layout instead.
    static void tab(QTabWidget* tabs, const char* name) {
        auto* page = new QWidget;
        page->setObjectName(name);
        tabs->addTab(page, name);
    }
    // Radio buttons under one parent exclude each other by default, and here they are all children
    // of the window. A group for each call confines that to the names passed in, so choosing a
    // network mode leaves controlBroadcast as it is.
    void radios(const QStringList& names) {
        auto* group = new QButtonGroup(this);
        for (const QString& name : names) group->addButton(add<QRadioButton>(name));
    }
};

}  // namespace zeph::testing
