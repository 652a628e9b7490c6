// Pixel controllers end to end through scripts/privnet, on the rig of
// rigs/pixel-panels.json, whose pixel records hold a different value in every
// entry of every table, non-zero spares and codes without pop-up items.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <utility>
#include <vector>

#include "LiveApp.h"
#include "panels/SettingsRecords.h"

namespace zeph::testing {
namespace {

// The controllers of the rig, by their index there.
struct Controller {
    QString index;
    QString ip;
    const char* generation;  // of port A's record
    bool voxir;              // model "VoXIR" (else "VoXIR4 PRO")
};
const Controller kVoxir25{"0", "10.77.0.13", "legacy", true};
const Controller kVoxir30{"1", "10.77.0.16", "extended", true};
const Controller kVoxir38{"2", "10.77.0.14", "extended", true};
const Controller kVoxir4Pro41{"3", "10.77.0.15", "extended", false};
const Controller kControllers[] = {kVoxir25, kVoxir30, kVoxir38, kVoxir4Pro41};

using Pixel = PixelSettings;  // offsets of the record's tables

class PixelWriteE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        live = std::make_unique<LiveApp>();
    }
    // The writes the rig has applied for the controller, of one record.
    static int applied(const Controller& c, const QString& generation) {
        int n = 0;
        for (const QJsonValue& e : eventsOf(rigEvents(c.index), "write " + generation))
            n += e.toObject().value("result").toString() == "applied";
        return n;
    }
    // Presses the button and waits (bounded) until the rig has applied the write.
    void apply(const Controller& c, const char* button, const QString& generation) {
        const int before = applied(c, generation);
        live->click(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return applied(c, generation) > before; }, 8000))
            << button << " reached no " << generation.toStdString() << " record";
    }
    static QJsonArray pixelField(const Controller& c, const char* name) {
        const QJsonObject records = rigNode(c.index).value("records").toObject();
        return records.value("pixel").toObject().value("fields").toObject().value(name).toArray();
    }
    using Bytes = std::vector<std::pair<int, int>>;  // offset: value
    static void put(QByteArray& record, const Bytes& bytes) {
        for (const auto& [at, value] : bytes) record[at] = static_cast<char>(value);
    }
    // The body of the record: the header is the write's own.
    static QByteArray body(const QByteArray& record) { return record.mid(30); }

    std::unique_ptr<LiveApp> live;
};

TEST_F(PixelWriteE2ETest, EveryControllerShowsItsEntriesAndAWriteWithoutEditsChangesNothing) {
    for (const Controller& c : kControllers) {
        SCOPED_TRACE(c.ip.toStdString());
        ASSERT_TRUE(live->openController(c.ip));
        const QByteArray pixelBefore = rigRecord(c.index, "pixel");
        const QByteArray portABefore = rigRecord(c.index, c.generation);
        ASSERT_EQ(pixelBefore.size(), 286);

        const QJsonArray counts = pixelField(c, "lengthPixels"), zigZags = pixelField(c, "zigZag"),
                         starts = pixelField(c, "startUniverse"), types = pixelField(c, "outputType");
        for (int o = 1; o <= 4; ++o) {
            const auto field = [&](const char* base, const char* suffix = "") {
                const QByteArray name = base + QByteArray::number(o) + suffix;
                return live->w<QLineEdit>(name.constData())->text().toInt();
            };
            EXPECT_EQ(field("pixelCount"), counts[o - 1].toInt());
            EXPECT_EQ(field("zigZag"), zigZags[o - 1].toInt());
            EXPECT_EQ(field("zigZag", "Alt"), zigZags[o + 3].toInt());
            EXPECT_EQ(field("startUniverse", "Alt"), starts[o + 3].toInt() + 1);
            const QByteArray pixelType = "pixelType" + QByteArray::number(o);
            EXPECT_EQ(live->w<QComboBox>(pixelType.constData())->currentData().toInt(),
                      types[o - 1].toInt());
        }

        apply(c, "voxirApply", "pixel");
        apply(c, "voxirPortAApply", c.generation);
        QByteArray expected = pixelBefore;
        // A "VoXIR" stores 67 where it shows 69 (the rig's VoXIR 3.8 holds 69 in entry 2).
        for (int e = 0; e < 4; ++e) {
            if (c.voxir && types[e].toInt() == 69) put(expected, {{Pixel::kOutputType + e, 67}});
        }
        EXPECT_EQ(body(rigRecord(c.index, "pixel")).toHex(), body(expected).toHex());
        EXPECT_EQ(body(rigRecord(c.index, c.generation)).toHex(), body(portABefore).toHex());
        EXPECT_TRUE(live->alerts->shown().isEmpty());
    }
}

TEST_F(PixelWriteE2ETest, EditsOfEachModelReachTheRigAndNothingElseChanges) {
    struct Case {
        Controller controller;
        std::function<void(LiveApp&)> edit;
        Bytes pixelBytes;  // after the write
        Bytes portABytes;
    };
    const Case cases[] = {
        {kVoxir25,
         [](LiveApp& a) {
             a.choose("pixelType2", "66 (0x42)");  // all four outputs follow
             a.type("startUniverse3", "1234");
             a.click("direction1");
             a.w<QSlider>("outputRate")->setValue(44);
             a.choose("syncMode", "Mode 1");
             a.type("universeFilter5", "4000");
         },
         {{94, 66}, {95, 66}, {96, 66}, {97, 66},  // outputType 0-3
          {174 + 4, 0x04}, {175 + 4, 0xD1},      // startUniverse 2: 1233
          {238, 1},                              // reverse 0
          {49, 44}, {48, 1},                     // outputRate, syncMode
          {62 + 8, 0x0F}, {63 + 8, 0x9F}},       // universe filter 4: 3999
         {}},  // the legacy record takes no network mode; port A is not shown
        {kVoxir30,
         [](LiveApp& a) {
             a.choose("colorOrder3", "GBR");  // all four outputs follow
             a.type("nullPixels2", "7");
             a.type("zigZag4", "100");
             a.choose("mappingMode", "Mode 3");
             a.type("universeFilter16", "1");
             a.click("networkModeDHCPVoxir");
             a.click("unsolicitedReportVoxir");  // on: period 90
         },
         {{158, 3}, {159, 3}, {160, 3}, {161, 3},  // colorOrder 0-3
          {270 + 1, 7}, {254 + 3, 100}, {50, 3},   // nullPixels 1, zigZag 3, mappingMode
          {62 + 30, 0}, {63 + 30, 0}},             // universe filter 15: 0
         {{50, 3}, {120, 90}}},                    // networkMode DHCP, igmpReportPeriod
        {kVoxir38,
         [](LiveApp& a) {
             a.type("pixelGroupSize1Alt", "12");
             a.type("startChannel4", "200");
             a.click("direction2Alt");
             a.w<QSlider>("masterLevel")->setValue(100);
             a.type("altMappingPriority", "180");
             a.w<QSlider>("altMasterLevel")->setValue(10);
             a.click("playbackMergeVoxir");
         },
         {{96, 67},                              // outputType 2: 69 shown as 67
          {142 + 4, 12},                         // groupSize 4
          {206 + 6, 0}, {207 + 6, 200},          // startAddress 3
          {238 + 5, 0},                          // reverse 5 (held 7)
          {51, 100}, {52, 180}, {53, 10}},
         {{109, 0x83}}},                         // rpOptions: playback merge added to 0x0003
        {kVoxir4Pro41,
         [](LiveApp& a) {
             a.choose("pixelType1", "72 (0x48)");  // output 2 follows
             a.type("pixelCount2", "333");              // copied into pixel count 1
             a.choose("colorOrder4", "RGB");            // alone
             a.w<QSlider>("outputRate")->setValue(20);
             a.type("voxirUniverse1Text", "77");
             a.click("voxirMergeModeLtp1");
             a.w<QSlider>("voxirUpdateRate1")->setValue(30);
         },
         {{94, 72}, {95, 72},
          {110, 0x01}, {111, 0x4D}, {112, 0x01}, {113, 0x4D},  // lengthPixels 0 and 1: 333
          {158 + 3, 0}, {49, 20}},
         {{84, 0}, {85, 76}, {56, 0x01}, {76, 0}, {77, 30}}},  // port A universe, LTP, update rate
    };
    for (const Case& c : cases) {
        const Controller& controller = c.controller;
        SCOPED_TRACE(controller.ip.toStdString());
        ASSERT_TRUE(live->openController(controller.ip));
        QByteArray pixel = rigRecord(controller.index, "pixel");
        QByteArray portA = rigRecord(controller.index, controller.generation);
        c.edit(*live);
        apply(controller, "voxirApply", "pixel");
        apply(controller, "voxirPortAApply", controller.generation);
        put(pixel, c.pixelBytes);
        put(portA, c.portABytes);
        EXPECT_EQ(body(rigRecord(controller.index, "pixel")).toHex(), body(pixel).toHex());
        EXPECT_EQ(body(rigRecord(controller.index, controller.generation)).toHex(), body(portA).toHex());
        EXPECT_TRUE(live->alerts->shown().isEmpty());
    }
}

TEST_F(PixelWriteE2ETest, TwoInterfacesRefuseSettingsBroadcastAndNothingIsSent) {
    live.reset();
    SecondInterface second;
    live = std::make_unique<LiveApp>();
    live->useInterface("10.77.0.1");  // the rig's side
    QAction* broadcast = live->app->window().findChild<QAction*>("settingsBroadcast");
    const Controller& c = kVoxir4Pro41;
    const std::pair<const char*, QString> writes[] = {{"voxirApply", "pixel"},
                                                      {"voxirPortAApply", c.generation}};
    for (const auto& [button, generation] : writes) {
        SCOPED_TRACE(button);
        broadcast->trigger();  // on, and a new scan
        ASSERT_TRUE(live->app->settingsBroadcast());
        ASSERT_TRUE(live->openController(c.ip));
        const QByteArray before = rigRecord(c.index, generation);
        const int appliedBefore = applied(c, generation);
        live->type("pixelCount3", "99");
        live->type("voxirUniverse1Text", "99");
        live->alerts->clear();
        live->click(button);
        ASSERT_EQ(live->alerts->shown().size(), 1);
        EXPECT_EQ(live->alerts->shown()[0].message, "Can't Use Settings Broadcast Mode");
        EXPECT_FALSE(live->app->settingsBroadcast());
        EXPECT_FALSE(broadcast->isChecked());
        QTest::qWait(300);
        EXPECT_EQ(applied(c, generation), appliedBefore);
        EXPECT_EQ(rigRecord(c.index, generation), before);  // nothing was sent

        // The mode is off: the next press writes by unicast.
        apply(c, button, generation);
        const QJsonArray events = eventsOf(rigEvents(c.index), "write " + generation);
        EXPECT_EQ(events.last().toObject().value("to").toString(), c.ip);
        EXPECT_NE(rigRecord(c.index, generation), before);
        // The other record's entry is left: the next scan asks, and drops it.
        live->alerts->answer({"Discard"});
    }
}

}  // namespace
}  // namespace zeph::testing
