// zeph-screenshot: renders every tab of both panel sets of the main window
// into PNG files, with sample values and every view shown.
//
//   zeph-screenshot [--out DIR] [--empty] [--screen] [--dump FILE] [SHOT...]
//
//   SHOT        the pictures to take, by file name without .png (default: all):
//               dmx-network dmx-ports dmx-recorder pixel-network pixel-port-a
//               pixel-outputs pixel-outputs-early pixel-recorder
//   --out DIR   where the PNG files go (default: screenshots)
//   --empty     no sample values: the window as laid out
//   --screen    grab the whole screen instead of the window (real X servers)
//   --dump FILE write every named object as "name<TAB>class<TAB>label" lines
//
// Runs on the offscreen platform (QT_QPA_PLATFORM=offscreen) or under X
// (xvfb-run -s "-screen 0 1366x768x24").

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include "discovery/NodeList.h"
#include "ui/MainWindow.h"

using zeph::ui::MainWindow;

namespace {

// Finds a widget by object name at any depth below root. A missing name or a widget of another
// type ends the program with qFatal, so callers use the result without a null check.
template <typename T>
T* get(QWidget* root, const QString& name) {
    T* widget = root->findChild<T*>(name);
    if (!widget) qFatal("no outlet %s", qPrintable(name));
    return widget;
}

void setText(QWidget* root, const QString& name, const QString& text) {
    get<QLineEdit>(root, name)->setText(text);
}

// QAbstractButton is the common base of check boxes, radio buttons and push buttons, so one helper
// serves them all.
void check(QWidget* root, const QString& name, bool on = true) {
    get<QAbstractButton>(root, name)->setChecked(on);
}

// One port's sample values; `prefix` maps a pattern to the port's outlet name.
template <typename Name>
void samplePort(QWidget* root, Name name, int universe, bool output) {
    setText(root, name("universe%1Text"), QString::number(universe));
    // The universe number counts from 1, the address from 0. The 15 bits split into 7 for net, 4
    // for subnet and 4 for universe: number 17 gives address 16, shown as net 00, subnet 1,
    // universe 0.
    const int address = (universe - 1) & 0x7FFF;
    setText(root, name("net%1"), QStringLiteral("%1").arg(address >> 8, 2, 16, QLatin1Char('0')).toUpper());
    setText(root, name("subNet%1"), QString::number((address >> 4) & 0xF, 16).toUpper());
    setText(root, name("uni%1"), QString::number(address & 0xF, 16).toUpper());
    // The name is chosen before the port is filled in, so exactly one of the two mode buttons is
    // set per call.
    check(root, name(output ? "portModeOut%1" : "portModeArtnetIn%1"));
    check(root, name("mergeModeHtp%1"));
    get<QSlider>(root, name("updateRate%1"))->setValue(40);
    setText(root, name("updateRate%1Value"), QStringLiteral("40Hz"));
    setText(root, name("channelOffset%1"), QStringLiteral("0"));
    get<QSlider>(root, name("rdmDiscoveryPeriod%1"))->setValue(10);
    setText(root, name("rdmDiscoveryPeriod%1Value"), QStringLiteral("10s"));
    get<QSlider>(root, name("rdmPacketSpacing%1"))->setValue(1);
    setText(root, name("rdmPacketSpacing%1Value"), QStringLiteral("0.05s"));
    check(root, name("holdLast%1"));
    setText(root, name("unicastIP%1"), QStringLiteral("0.0.0.0"));
    // The unicast address and its label are shown for an input port and hidden for an output.
    get<QWidget>(root, name("unicastIP%1"))->setVisible(!output);
    get<QWidget>(root, name("unicastIP%1Label"))->setVisible(!output);
}

// Fills the window by writing straight into its widgets, with no node involved. Every widget is
// looked up by object name, so a name changed in the layout must be changed here too, or get()
// ends the program.
void sampleValues(MainWindow& window) {
    QWidget* w = &window;
    const QStringList& titles = zeph::discovery::NodeList::columnTitles();
    // setModel does not take ownership of a model, so the window is made its parent and deletes
    // it.
    auto* model = new QStandardItemModel(0, static_cast<int>(titles.size()), &window);
    model->setHorizontalHeaderLabels(titles);
    // IP address, name, model, firmware, MAC, universes, last seen.
    const char* const nodes[][7] = {
        {"192.168.1.50", "Stage Left", "zEPH4 PRO", "v4.1", "02:7C:4D:00:3A:0F", "0, 1, 2, 3", "1 s ago"},
        {"192.168.1.51", "Stage Right", "zEPH4 PRO", "v4.1", "02:7C:4D:00:3A:10", "4, 5, 6, 7", "1 s ago"},
        {"192.168.1.52", "FOH Rack", "zEPH1", "v3.7", "02:7C:4D:00:30:01", "8", "2 s ago"},
        {"192.168.1.60", "Truss Pixels", "VoXIR4 PRO", "v4.1", "02:7C:4D:01:9A:BC", "16", "0 s ago"},
        {"192.168.1.61", "Bar Pixels", "VoXIR4 PRO", "v4.0", "02:7C:4D:01:9A:BD", "17", "offline"},
        {"192.168.1.70", "Dimmer City", "zEPH4 DIN", "v3.9", "02:7C:4D:00:31:22", "32, 33, 34, 35", "2 s ago"},
    };
    for (const auto& node : nodes) {
        QList<QStandardItem*> row;
        for (const char* text : node) row << new QStandardItem(QString::fromLatin1(text));
        // The model takes ownership of the row's items.
        model->appendRow(row);
    }
    auto* table = get<QTableView>(w, QStringLiteral("deviceTable"));
    table->setModel(model);
    // The header has sections to resize only once the model has supplied its columns, so this
    // follows setModel.
    for (int column = 0; column < window.nodeColumnWidths().size(); ++column)
        table->horizontalHeader()->resizeSection(column, window.nodeColumnWidths()[column]);
    // Row 0 is Stage Left, the node whose name and address fill the fields without a suffix below.
    table->selectRow(0);
    get<QComboBox>(w, QStringLiteral("ipSelect"))->addItem(QStringLiteral("192.168.1.20 / 255.255.255.0"));
    get<QLabel>(w, QStringLiteral("nodeCount"))->setText(QStringLiteral("6 nodes"));
    setText(w, QStringLiteral("nodeReport"), QStringLiteral("#0001 [0042] Power On Tests successful"));
    get<QWidget>(w, QStringLiteral("apply1"))->setEnabled(true);  // as with a node open

    // Both panel sets use the same base names. The pixel set adds the suffix Voxir, so one pass
    // fills shortName and the next shortNameVoxir.
    for (const QString& s : {QString(), QStringLiteral("Voxir")}) {
        const bool voxir = !s.isEmpty();
        setText(w, QStringLiteral("macAddress") + s, QStringLiteral("02:7C:4D:00:3A:0F"));
        // The pixel set's address, model and short name are those of Truss Pixels, row 3 of the
        // table, which main selects for the pixel pictures.
        setText(w, QStringLiteral("nodeIPAddress") + s, voxir ? QStringLiteral("192.168.1.60") : QStringLiteral("192.168.1.50"));
        setText(w, QStringLiteral("deviceType") + s, voxir ? QStringLiteral("VoXIR4 PRO") : QStringLiteral("zEPH4 PRO"));
        setText(w, QStringLiteral("firmwareVersion") + s, QStringLiteral("v4.1"));
        setText(w, QStringLiteral("oemCode") + s, QStringLiteral("2B51"));
        setText(w, QStringLiteral("shortName") + s, voxir ? QStringLiteral("Truss Pixels") : QStringLiteral("Stage Left"));
        setText(w, QStringLiteral("longName") + s, voxir ? QStringLiteral("Truss Pixels, upstage") : QStringLiteral("Stage Left DMX Node"));
        setText(w, QStringLiteral("ipAddress") + s, voxir ? QStringLiteral("192.168.1.60") : QStringLiteral("192.168.1.50"));
        setText(w, QStringLiteral("subnetMask") + s, QStringLiteral("255.255.255.0"));
        setText(w, QStringLiteral("gateway") + s, QStringLiteral("192.168.1.1"));
        check(w, QStringLiteral("networkModeStatic") + s);
        check(w, QStringLiteral("unsolicitedReport") + s);
        setText(w, QStringLiteral("unsolicitedPeriod") + s, QStringLiteral("90"));
        // These two mode buttons are greyed out in both sets, while the static mode checked above
        // stays available.
        for (const char* n : {"networkMode2Net", "networkMode10Net"})
            get<QWidget>(w, QString::fromLatin1(n) + s)->setEnabled(false);

        check(w, QStringLiteral("playbackEnable") + s);
        check(w, QStringLiteral("recordEnable") + s);
        check(w, QStringLiteral("tftpReadAccess") + s);
        check(w, QStringLiteral("dstEnabled") + s);
        check(w, QStringLiteral("dstRecurringWeek") + s);
        setText(w, QStringLiteral("playbackMasterLevelChannelValue") + s, QStringLiteral("1"));
        setText(w, QStringLiteral("playbackGroupValue") + s, QStringLiteral("0"));
        setText(w, QStringLiteral("recordTriggerUniverseValue") + s, QStringLiteral("1"));
        setText(w, QStringLiteral("recordTriggerChannelValue") + s, QStringLiteral("1"));
        setText(w, QStringLiteral("playbackTriggerUniverseValue") + s, QStringLiteral("1"));
        setText(w, QStringLiteral("tftpClientIP") + s, QStringLiteral("192.168.1.20"));
        setText(w, QStringLiteral("ntpServerIP") + s, QStringLiteral("192.168.1.1"));
        setText(w, QStringLiteral("ntpPollInterval") + s, QStringLiteral("60"));
        // The recorder pop-ups hold their item lists from the layout.
        const char* const popups[][2] = {{"timeZone", "UTC"},             {"dstBeginMonth", "March"},
                                         {"dstEndMonth", "October"},      {"dstBeginWeekNumber", "Last"},
                                         {"dstEndWeekNumber", "Last"},    {"dstBeginWeekDay", "Sunday"},
                                         {"dstEndWeekDay", "Sunday"},     {"dstBeginHour", "01:00"},
                                         {"dstEndHour", "01:00"}};
        for (const auto& p : popups) {
            auto* popUp = get<QComboBox>(w, QString::fromLatin1(p[0]) + s);
            // findText returns -1 for a text that is not in the list, and the pop-up would then
            // show no selection, so these texts must match the layout's items exactly.
            popUp->setCurrentIndex(popUp->findText(QString::fromLatin1(p[1])));
        }
        // Week-based rule: the month-day row is hidden.
        for (const char* n : {"dstBeginMonthDay", "dstEndMonthDay", "dstMonthDayLabel"})
            get<QWidget>(w, QString::fromLatin1(n) + s)->hide();

        // Indexes count from 0, so these pick the second and the third entry of the lists.
        get<QComboBox>(w, QStringLiteral("showSelector") + s)->setCurrentIndex(1);
        get<QComboBox>(w, QStringLiteral("nextShowSelector") + s)->setCurrentIndex(2);
        // The master script field is hidden together with its label, so that no caption is left
        // without a field.
        for (const char* n : {"masterScript", "masterScriptLabel"})
            get<QWidget>(w, QString::fromLatin1(n) + s)->hide();
        setText(w, QStringLiteral("showDescription") + s, QStringLiteral("Walk-in state"));
        setText(w, QStringLiteral("captureFileSize") + s, QStringLiteral("1.50 MB"));
        setText(w, QStringLiteral("freeSpaceValue") + s, QStringLiteral("3.62 GB"));
        setText(w, QStringLiteral("volumeValue") + s, QStringLiteral("SD CARD"));
        setText(w, QStringLiteral("clockValue") + s, QStringLiteral("14:32:07 18/12/2025"));
        check(w, QStringLiteral("controlSelectedNode") + s);
        // Greys out the record button of this set; its other recorder controls keep their state.
        get<QWidget>(w, QStringLiteral("record") + s)->setEnabled(false);
    }

    // Port 1 is set up as an input and ports 2 to 4 as outputs, so the pictures show both forms.
    // Each port takes its own number as its universe, which matches addresses 0 to 3 in the Stage
    // Left row.
    for (int port = 1; port <= 4; ++port)
        samplePort(w, [port](const char* p) { return QString::fromLatin1(p).arg(port); }, port, port != 1);
    get<QSlider>(w, QStringLiteral("artnetBroadcastThreshold1"))->setValue(10);
    setText(w, QStringLiteral("artnetBroadcastThreshold1Value"), QStringLiteral("10"));
    // Builds the pixel set's names: the port number goes in, the first letter becomes a capital
    // and the prefix is added, so universe%1Text becomes voxirUniverse1Text. Universe 17 is
    // address 16, as in the Truss Pixels row.
    samplePort(w, [](const char* p) {
        QString name = QString::fromLatin1(p).arg(1);
        name[0] = name[0].toUpper();
        return QStringLiteral("voxir") + name;
    }, 17, true);
    get<QSlider>(w, QStringLiteral("voxirArtnetBroadcastThreshold1"))->setValue(10);
    setText(w, QStringLiteral("voxirArtnetBroadcastThreshold1Value"), QStringLiteral("10"));

    get<QSlider>(w, QStringLiteral("outputRate"))->setValue(40);
    setText(w, QStringLiteral("outputRateValue"), QStringLiteral("40Hz"));
    get<QSlider>(w, QStringLiteral("masterLevel"))->setValue(255);
    setText(w, QStringLiteral("masterLevelValue"), QStringLiteral("255"));
    get<QSlider>(w, QStringLiteral("altMasterLevel"))->setValue(128);
    setText(w, QStringLiteral("altMasterLevelValue"), QStringLiteral("128"));
    setText(w, QStringLiteral("altMappingPriority"), QStringLiteral("100"));
    // The filters run from universe 1 to 16. Their last digit counts from 0 in hex, so filter 1
    // shows 0 and filter 16 shows F; net and subnet stay 0 throughout.
    for (int f = 1; f <= 16; ++f) {
        setText(w, QStringLiteral("universeFilter%1").arg(f), QString::number(f));
        setText(w, QStringLiteral("filterNet%1").arg(f), QStringLiteral("00"));
        setText(w, QStringLiteral("filterSubNet%1").arg(f), QStringLiteral("0"));
        setText(w, QStringLiteral("filterUni%1").arg(f), QString::number(f - 1, 16).toUpper());
    }
    // Each output gets a main and an alternative mapping. Outputs 1 to 4 start at universes 1 to 4
    // in the main one and at 5 to 8 in the alternative one.
    for (int o = 1; o <= 4; ++o) {
        setText(w, QStringLiteral("pixelCount%1").arg(o), QStringLiteral("170"));
        setText(w, QStringLiteral("nullPixels%1").arg(o), QStringLiteral("0"));
        setText(w, QStringLiteral("startUniverse%1").arg(o), QString::number(o));
        setText(w, QStringLiteral("startChannel%1").arg(o), QStringLiteral("1"));
        setText(w, QStringLiteral("pixelGroupSize%1").arg(o), QStringLiteral("1"));
        setText(w, QStringLiteral("zigZag%1").arg(o), QStringLiteral("0"));
        setText(w, QStringLiteral("startUniverse%1Alt").arg(o), QString::number(o + 4));
        setText(w, QStringLiteral("startChannel%1Alt").arg(o), QStringLiteral("1"));
        setText(w, QStringLiteral("pixelGroupSize%1Alt").arg(o), QStringLiteral("1"));
        setText(w, QStringLiteral("zigZag%1Alt").arg(o), QStringLiteral("0"));
        get<QComboBox>(w, QStringLiteral("colorOrder%1").arg(o))->setCurrentIndex(2);
        get<QComboBox>(w, QStringLiteral("pixelType%1").arg(o))->setCurrentIndex(2);
    }
    // setText leaves the cursor at the end, which scrolls a long text so that its beginning is cut
    // off. Moving every cursor to 0 shows the beginning, and it must come after the last setText.
    for (QLineEdit* field : w->findChildren<QLineEdit*>()) field->setCursorPosition(0);
}

// The caption a user reads for an object: its text, title, or the label whose buddy it is.
QString labelOf(QObject* object, QWidget* root) {
    // Objects with a caption of their own answer first; the search through the labels is for the
    // rest, such as line edits and combo boxes.
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(object)) return box->title();
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* action = qobject_cast<QAction*>(object)) return action->text();
    // A label knows its buddy but not the other way round, so all labels are searched; the first
    // one that points at the object wins.
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() == object) return label->text();
    }
    // A read-only field without a label gives its content as its caption. An editable one does
    // not, because its text is a value and not a name.
    if (auto* field = qobject_cast<QLineEdit*>(object); field && field->isReadOnly() && !field->text().isEmpty())
        return field->text();
    return QString();
}

// Writes one line per named object, with five columns parted by tabs: name, class, label, title of
// the enclosing group box, and flags. The window's state at the time of the call decides labels
// and flags, so main fills in the sample values first.
void dump(MainWindow& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&file);
    for (QObject* object : window.findChildren<QObject*>()) {
        const QString name = object->objectName();
        // Leaves out objects without a name, names starting with qt_, which Qt gives to its
        // internal widgets, names starting with an underscore, and direct children of a tab bar.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1Char('_')) ||
            qobject_cast<QTabBar*>(object->parent()))
            continue;
        QString group;
        // Walks up from the parent to the nearest group box, so a box is listed under the one
        // around it and not under itself. The column stays empty when there is none.
        for (QObject* p = object->parent(); p; p = p->parent()) {
            if (auto* box = qobject_cast<QGroupBox*>(p)) {
                group = box->title();
                break;
            }
        }
        QStringList flags;
        if (auto* field = qobject_cast<QLineEdit*>(object); field && field->isReadOnly()) flags << QStringLiteral("read-only");
        // isEnabled() is also false when a parent widget is disabled, so the flag tells what the
        // user can operate, not just the object's own setting.
        if (auto* widget = qobject_cast<QWidget*>(object); widget && !widget->isEnabled()) flags << QStringLiteral("disabled");
        if (auto* action = qobject_cast<QAction*>(object); action && !action->isEnabled()) flags << QStringLiteral("disabled");
        // An ampersand in a caption marks the shortcut letter and is not displayed, so it is
        // removed: &Apply is written as Apply. labelOf returns a copy, and the widget keeps its
        // text.
        out << name << '\t' << object->metaObject()->className() << '\t'
            << labelOf(object, &window).remove(QLatin1Char('&')) << '\t' << group << '\t' << flags.join(QStringLiteral(", ")) << '\n';
    }
}

// The pixel settings a controller of firmware 3.7 or later shows, and those of
// firmware 3.0 and earlier.
const QStringList kPixelCurrent{QStringLiteral("masterLevelBox"), QStringLiteral("altMapping1Box"),
                                QStringLiteral("altMapping2Box"), QStringLiteral("altMapping3Box"),
                                QStringLiteral("altMapping4Box")};
// Main shows one of these two lists and hides the other, so a setting that belongs to one
// generation only has to stand in exactly one list.
const QStringList kPixelEarly{QStringLiteral("universeFilterBox"), QStringLiteral("syncModeLabel"),
                              QStringLiteral("syncMode"), QStringLiteral("mappingModeLabel"),
                              QStringLiteral("mappingMode")};

// One picture: which tab to open, the file name, and the views to switch before the grab. The view
// names are object names resolved through get(), so a wrong one ends the run.
struct Shot {
    int set;  // 0 deviceTabs, 1 voxirDeviceTabs
    // Index within the tab widget that `set` selects, so the same number means different tabs in
    // the two sets.
    int tab;
    const char* file;
    QStringList shown = {};   // views shown for the picture (all are shown to begin with)
    QStringList hidden = {};  // views hidden for the picture
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Taken from the application and not from argv, after QApplication has removed the options it
    // handles itself, such as -platform.
    QStringList args = app.arguments();
    QString out = QStringLiteral("screenshots");
    QStringList only;
    QString dumpPath;
    bool sample = true;
    bool screen = false;
    // An option with a value moves the index on by one more, so that the value is not read as a
    // picture name.
    for (int i = 1; i < args.size(); ++i) {
        // The bounds test makes an --out or --dump at the very end fall through to the usage
        // message. A bare word is a picture name and gets .png added, so that it can be compared
        // with Shot::file.
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) out = args[++i];
        else if (args[i] == QLatin1String("--dump") && i + 1 < args.size()) dumpPath = args[++i];
        else if (args[i] == QLatin1String("--empty")) sample = false;
        else if (args[i] == QLatin1String("--screen")) screen = true;
        else if (!args[i].startsWith(QLatin1Char('-'))) only << args[i] + QStringLiteral(".png");
        else {
            QTextStream(stderr) << "usage: zeph-screenshot [--out DIR] [--empty] [--screen] [--dump FILE] [SHOT...]\n";
            return 2;
        }
    }

    MainWindow window;
    // The order matters for the dump: it comes after the sample values, so they appear in it, and
    // before the loop below, so no picture has switched any views yet.
    if (sample) sampleValues(window);
    if (!dumpPath.isEmpty()) dump(window, dumpPath);
    // Creates missing parent directories as well, and succeeds when the directory is already
    // there.
    QDir().mkpath(out);
    window.show();
    // Asks for the top left corner, which matters for --screen, where the window's position is
    // part of the picture.
    window.move(0, 0);

    // The outputs tab appears twice with the two view lists swapped, so each picture sets up its
    // own state whichever of them is taken, and in whichever order.
    const Shot shots[] = {
        {0, MainWindow::DeviceNetworkTab, "dmx-network.png"},
        {0, MainWindow::DevicePortsTab, "dmx-ports.png"},
        {0, MainWindow::DeviceRecorderTab, "dmx-recorder.png"},
        {1, MainWindow::VoxirNetworkTab, "pixel-network.png"},
        {1, MainWindow::VoxirPortATab, "pixel-port-a.png"},
        {1, MainWindow::VoxirOutputsTab, "pixel-outputs.png", kPixelCurrent, kPixelEarly},
        {1, MainWindow::VoxirOutputsTab, "pixel-outputs-early.png", kPixelEarly, kPixelCurrent},
        {1, MainWindow::VoxirRecorderTab, "pixel-recorder.png"},
    };
    // All pictures come from the same window, and the views a picture shows or hides stay that way
    // for the next ones.
    for (const Shot& shot : shots) {
        // With no names on the command line, every picture is taken.
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(shot.file))) continue;
        QTabWidget* tabs = shot.set == 0 ? window.deviceTabs() : window.voxirDeviceTabs();
        // Brings the chosen panel set to the front; a tab selected in the other set would stay out
        // of sight.
        window.panelSets()->setCurrentWidget(tabs);
        // Selects the node that fits the panel set: row 0 is a zEPH4 PRO, row 3 a VoXIR4 PRO.
        // These rows exist only with the sample values, so --empty skips this.
        if (sample) get<QTableView>(&window, QStringLiteral("deviceTable"))->selectRow(shot.set == 0 ? 0 : 3);
        tabs->setCurrentIndex(shot.tab);
        for (const QString& name : shot.shown) get<QWidget>(&window, name)->show();
        for (const QString& name : shot.hidden) get<QWidget>(&window, name)->hide();
        // Showing, hiding and changing tabs take full effect only as events are handled. Twenty
        // rounds with 10 ms pauses, at least 200 ms in all, give layout and painting, and an X
        // server's replies, time to arrive before the grab.
        for (int i = 0; i < 20; ++i) {
            app.processEvents();
            QThread::msleep(10);
        }
        // Window id 0 stands for the whole screen. The other branch has the window draw itself
        // into a pixmap, without reading the screen.
        const QPixmap pixmap = screen ? window.screen()->grabWindow(0) : window.grab();
        const QString path = QDir(out).filePath(QString::fromLatin1(shot.file));
        // The image format follows from the .png ending of the name. A picture that cannot be
        // written ends the run, and the remaining ones are not taken.
        if (!pixmap.save(path)) qFatal("cannot write %s", qPrintable(path));
        // The temporary stream is flushed at the end of the statement, so each path and size is
        // passed on as soon as its picture is saved.
        QTextStream(stdout) << path << ' ' << pixmap.width() << 'x' << pixmap.height() << '\n';
    }
    return 0;
}
