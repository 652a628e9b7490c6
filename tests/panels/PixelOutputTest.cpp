// The pixel output panel: what a firmware version shows, the fill from the
// pixel record, the slider texts, the pop-up coupling of each model, and the
// collect back into the record.

#include <QCheckBox>
#include <QComboBox>
#include <functional>
#include <map>

#include "PanelFixture.h"
#include "panels/DmxPortPanel.h"

namespace zeph::testing {
namespace {

using Pixel = PixelSettings;

// The tests follow one path or a part of it: a record goes into a node, fillPixel shows it, the
// test edits the panel, and writePixel collects the panel into a datagram that is compared byte by
// byte with the expected record.
class PixelOutputTest : public PanelFixture {
protected:
    // A pixel controller as the reply dispatch leaves it after its pixel reply.
    std::unique_ptr<protocol::ArtNetNode> controller(const PollReply& reply,
                                                     const Pixel& settings) {
        auto n = node(reply, 4, settings.bytes());
        // The bindings ask for the model through a callback that returns this string as it is at
        // the time of the call. It must therefore be set before a choice is made, and the latest
        // controller() decides for the whole window.
        selectedModel = n->GetDeviceType();
        return n;
    }
    QString item(const QString& popUp) { return w<QComboBox>(popUp)->currentText(); }
    // Gives the code stored with the current item, not its index. The two can differ: index 7 of
    // pixelType3 holds code 72. Without a current item Qt returns an empty value, which reads as
    // 0.
    int tag(const QString& popUp) { return w<QComboBox>(popUp)->currentData().toInt(); }
};

// The record with the values at offsets replaced.
QByteArray with(QByteArray record, const std::map<int, int>& bytes) {
    // The record is a copy, so the caller's own stays as it was. Offsets count from the start of
    // the datagram, as they do in differences().
    for (const auto& [at, value] : bytes) record[at] = static_cast<char>(value);
    return record;
}
const std::vector<int> kNone;

// Each group of views has a version at which it changes: the filters and modes show up to 3.0, the
// recorder from 3.1, the master levels from 3.3 and the alternate mappings from 3.7.
TEST_F(PixelOutputTest, FirmwareDecidesWhatThePanelSetShows) {
    struct Case {
        int hi, lo;
        bool filtersAndModes, recorder, masterLevels, altMappings;
    };
    // The cases sit on both sides of each change. 2.9 and 4.0 also show that the major number
    // comes first: 4.0 shows the alternate mappings though its minor 0 is below 7, and 2.9 shows
    // none of the later groups though its 9 is above it.
    for (const Case& c : {Case{2, 9, true, false, false, false}, Case{3, 0, true, false, false, false},
                          Case{3, 1, false, true, false, false}, Case{3, 2, false, true, false, false},
                          Case{3, 3, false, true, true, false}, Case{3, 6, false, true, true, false},
                          Case{3, 7, false, true, true, true}, Case{4, 0, false, true, true, true}}) {
        auto n = controller(voxir(c.hi, c.lo), Pixel{});
        panels.clearPanels();  // a node opened afresh
        // As the window was cleared, and the opposite of what this version shows.
        for (const char* view : {"voxirModeTabView", "out1View", "out2View", "out3View", "out4View"})
            controls.setShown(view, false);
        // Starting from the opposite state tests the fill in both directions: a view it failed to
        // touch would keep the wrong state and be noticed.
        for (const char* view : {"universeFilterBox", "syncModeLabel", "syncMode", "mappingModeLabel",
                                 "mappingMode"})
            controls.setShown(view, !c.filtersAndModes);
        controls.setShown("recorderViewVoxir", !c.recorder);
        controls.setShown("controlsViewVoxir", !c.recorder);
        controls.setShown("masterLevelBox", !c.masterLevels);
        for (int o = 1; o <= 4; ++o) controls.setShown(QString("altMapping%1Box").arg(o), !c.altMappings);

        fillPixel(*n);
        SCOPED_TRACE(::testing::Message() << "firmware " << c.hi << "." << c.lo);
        for (const char* view : {"universeFilterBox", "syncModeLabel", "syncMode", "mappingModeLabel",
                                 "mappingMode"})
            EXPECT_EQ(shown(view), c.filtersAndModes) << view;
        // Up to 3.0 the view was shown beforehand and the pixel fill must hide it. From 3.1 on it
        // was hidden and must stay so until fillPortTabsNew runs.
        EXPECT_FALSE(shown("recorderViewVoxir")) << "its options come with the settings record";
        panels.fillPortTabsNew(*n);
        EXPECT_EQ(shown("recorderViewVoxir"), c.recorder);
        EXPECT_EQ(shown("controlsViewVoxir"), c.recorder);
        EXPECT_EQ(shown("masterLevelBox"), c.masterLevels);
        for (int o = 1; o <= 4; ++o) EXPECT_EQ(shown(QString("altMapping%1Box").arg(o)), c.altMappings);
        for (const char* view : {"voxirModeTabView", "out1View", "out2View", "out3View", "out4View"})
            EXPECT_TRUE(shown(view)) << view;
    }
}

TEST_F(PixelOutputTest, OutputNShowsEntryNMinus1AndItsAlternateMappingEntryNPlus3) {
    const Pixel s = Pixel::varied();
    auto n = controller(voxir4Pro(4, 1), s);
    fillPixel(*n);

    for (int o = 1; o <= 4; ++o) {
        SCOPED_TRACE(::testing::Message() << "output " << o);
        const auto name = [o](const char* base, const char* suffix = "") {
            return QString(base) + QString::number(o) + suffix;
        };
        // An output uses two entries of the record's arrays: output 2 reads entry 1 for its main
        // mapping and entry 5 for its alternate one.
        const int e = o - 1, alt = o + 3;
        EXPECT_EQ(tag(name("pixelType")), s.outputType[e]);
        EXPECT_EQ(text(name("pixelCount")), QString::number(s.lengthPixels[e]));
        EXPECT_EQ(text(name("nullPixels")), QString::number(s.nullPixels[e]));
        EXPECT_EQ(tag(name("colorOrder")), s.colorOrder[e]);
        // Universes are stored from 0 and shown from 1, so a stored 9 reads 10. Channels are shown
        // as stored.
        EXPECT_EQ(text(name("startUniverse")), QString::number(s.startUniverse[e] + 1));
        EXPECT_EQ(text(name("startChannel")), QString::number(s.startAddress[e]));
        EXPECT_EQ(text(name("pixelGroupSize")), QString::number(s.groupSize[e]));
        EXPECT_EQ(text(name("zigZag")), QString::number(s.zigZag[e]));
        EXPECT_EQ(on(name("direction")), s.reverse[e] != 0);
        EXPECT_EQ(text(name("startUniverse", "Alt")), QString::number(s.startUniverse[alt] + 1));
        EXPECT_EQ(text(name("startChannel", "Alt")), QString::number(s.startAddress[alt]));
        EXPECT_EQ(text(name("pixelGroupSize", "Alt")), QString::number(s.groupSize[alt]));
        EXPECT_EQ(text(name("zigZag", "Alt")), QString::number(s.zigZag[alt]));
        EXPECT_TRUE(on(name("direction", "Alt")));
    }
    // Codes without an item keep their code in an item of their own.
    EXPECT_EQ(item("pixelType2"), "Unknown (0x10)");
    EXPECT_EQ(item("colorOrder3"), "Unknown (0x09)");
    EXPECT_EQ(item("syncMode"), "Unknown (0x07)");
    EXPECT_EQ(item("mappingMode"), "Unknown (0x05)");
    EXPECT_EQ(item("pixelType1"), "67 (0x43)");
    EXPECT_EQ(item("colorOrder1"), "RBG");

    EXPECT_EQ(slider("outputRate")->value(), 33);
    EXPECT_EQ(text("outputRateValue"), "33Hz");
    EXPECT_EQ(slider("masterLevel")->value(), 201);
    EXPECT_EQ(text("masterLevelValue"), "201");
    EXPECT_EQ(slider("altMasterLevel")->value(), 77);
    EXPECT_EQ(text("altMasterLevelValue"), "77");
    EXPECT_EQ(text("altMappingPriority"), "150");
    for (int f = 1; f <= 16; ++f) {
        // The address parts are cut from the stored value, not from the shown one: 0x0123 gives
        // 292 in the universe field and 01, 2 and 3 in the parts. The plain shift by 8 matches the
        // display for values below 0x8000; the next test covers a higher one.
        const int stored = s.universe[f - 1];
        EXPECT_EQ(text(QString("universeFilter%1").arg(f)), QString::number(stored + 1));
        EXPECT_EQ(text(QString("filterNet%1").arg(f)), QString::asprintf("%02X", stored >> 8));
        EXPECT_EQ(text(QString("filterSubNet%1").arg(f)), QString::asprintf("%1X", (stored >> 4) & 0xF));
        EXPECT_EQ(text(QString("filterUni%1").arg(f)), QString::asprintf("%1X", stored & 0xF));
    }
}

TEST_F(PixelOutputTest, StoredValuesShowAsTheirOwnValue) {
    Pixel s;
    s.universe[0] = 0;      // filter 1 shows 1, port address 00 0 0
    s.universe[1] = 0x8123;  // beyond 15 bits: the display keeps the low 15
    s.startUniverse[0] = 9;
    s.startAddress[0] = 1;
    s.syncMode = 3;
    s.mappingMode = 0;
    auto n = controller(voxir(2, 9), s);
    fillPixel(*n);
    EXPECT_EQ(text("universeFilter1"), "1");
    EXPECT_EQ(QStringList({text("filterNet1"), text("filterSubNet1"), text("filterUni1")}),
              QStringList({"00", "0", "0"}));
    // The universe field keeps the full 16 bits, 33059 + 1 = 33060, while the parts below drop the
    // top bit and split 0x0123.
    EXPECT_EQ(text("universeFilter2"), QString::number(0x8123 + 1));
    EXPECT_EQ(QStringList({text("filterNet2"), text("filterSubNet2"), text("filterUni2")}),
              QStringList({"01", "2", "3"}));
    EXPECT_EQ(text("startUniverse1"), "10");
    EXPECT_EQ(text("startChannel1"), "1");
    EXPECT_EQ(item("syncMode"), "Mode 3");
    EXPECT_EQ(item("mappingMode"), "Mode 0");
    EXPECT_EQ(text("outputRateValue"), "40Hz");
}

TEST_F(PixelOutputTest, AFillStartsNoCouplingAndNoFieldCheckAndClearsRed) {
    auto n = controller(voxir(3, 8), Pixel::varied());
    // type() works through key presses, so the field check runs as it does for a user and leaves
    // zigZag1 red for the fill to clear.
    type("zigZag1", "300");
    type("universeFilter4", "");
    // Without a red field to begin with, the neutral colours below would prove nothing about the
    // fill.
    ASSERT_EQ(background("zigZag1"), panels::FieldValidation::invalidColour());
    fillPixel(*n);
    const QColor neutral = window.port(1).neutralBackground();
    for (const char* field : {"zigZag1", "universeFilter4", "pixelCount1"})
        EXPECT_EQ(background(field), neutral) << field;
    // Each pop-up shows its own entry although a "VoXIR" couples all four.
    EXPECT_EQ(QList<int>({tag("pixelType1"), tag("pixelType2"), tag("pixelType3"), tag("pixelType4")}),
              QList<int>({67, 0x10, 70, 65}));
}

TEST_F(PixelOutputTest, SlidersShowTheirValuesAsTheyMove) {
    auto n = controller(voxir(3, 8), Pixel{});
    fillPixel(*n);
    slider("outputRate")->setValue(25);
    slider("masterLevel")->setValue(128);
    slider("altMasterLevel")->setValue(0);
    EXPECT_EQ(text("outputRateValue"), "25Hz");
    EXPECT_EQ(text("masterLevelValue"), "128");
    EXPECT_EQ(text("altMasterLevelValue"), "0");
}

TEST_F(PixelOutputTest, AWriteWithoutEditsSendsBackTheRecordAsReceived) {
    // Every model and record generation; only a "VoXIR" substitutes (below).
    for (const PollReply& reply : {voxir(2, 5), voxir(3, 0), voxir(3, 8), voxir4Pro(4, 1)}) {
        SCOPED_TRACE(::testing::Message() << reply.firmwareHi << "." << reply.firmwareLo);
        // This record puts types 67, 0x10, 70 and 65 on the four outputs. With no 69 among them,
        // the substitution has nothing to replace on a "VoXIR" either. Codes without an item must
        // come back unchanged too.
        const Pixel s = Pixel::varied();
        auto n = controller(reply, s);
        fillPixel(*n);
        const QByteArray sent = writePixel(*n);
        ASSERT_EQ(sent.size(), 286);
        EXPECT_EQ(differences(sent, s.bytes()), kNone);
    }
}

TEST_F(PixelOutputTest, AVoxirStores67WhereType69IsShownAndAVoxir4ProKeeps69) {
    Pixel s;
    for (int e = 0; e < 16; ++e) s.outputType[e] = 69;
    for (const PollReply& reply : {voxir(3, 8), voxir4Pro(4, 1)}) {
        const bool voxirModel = reply.oem == kOemVoxir;
        auto n = controller(reply, s);
        fillPixel(*n);
        const QByteArray sent = writePixel(*n);
        std::map<int, int> expected;
        // On a "VoXIR" the four shown entries become 67. On the other model the value laid over
        // the record is the 69 it already holds, so nothing may differ.
        for (int e = 0; e < 4; ++e) expected[Pixel::kOutputType + e] = voxirModel ? 67 : 69;
        EXPECT_EQ(differences(sent, with(s.bytes(), expected)), kNone);  // entries 4-15 keep 69
        // Read after the write: the pop-ups must agree with what was stored, so a "VoXIR" no
        // longer shows 69.
        for (int o = 1; o <= 4; ++o)
            EXPECT_EQ(tag(QString("pixelType%1").arg(o)), voxirModel ? 67 : 69);
    }
}

TEST_F(PixelOutputTest, OneEditChangesExactlyItsBytes) {
    struct Case {
        const char* what;
        // Deferred, because the table is built before the loop fills the panel, and the fill would
        // replace an edit made earlier.
        std::function<void()> edit;
        std::map<int, int> bytes;  // offset: new value
    };
    // The captures are copies because the inner lambda outlives this call: a reference to field or
    // keys would dangle by the time the edit runs.
    const auto typing = [this](const char* field, const char* keys) {
        return [=, this] { type(field, keys); };
    };
    const auto sliding = [this](const char* name, int value) {
        return [=, this] { slider(name)->setValue(value); };
    };
    const auto choosing = [this](const char* popUp, int index) {
        return [=, this] { choose(popUp, index); };
    };
    const auto clicking = [this](const char* box) { return [=, this] { click(box); }; };
    // Two-byte values are written high byte first, and their entries lie two bytes apart. Filter 7
    // is entry 6, so a typed 300 is stored as 299 = 0x012B at 62 + 12 and 63 + 12. Alternate
    // fields use entries 4 to 7, which puts the alternate start universe 1 at 174 + 8. Pop-ups are
    // written by tag, so index 7 of pixelType3 gives 72.
    const Case cases[] = {
        {"output rate", sliding("outputRate", 30), {{49, 30}}},
        {"master level", sliding("masterLevel", 17), {{51, 17}}},
        {"alternate master level", sliding("altMasterLevel", 250), {{53, 250}}},
        {"alternate mapping priority", typing("altMappingPriority", "199"), {{52, 199}}},
        {"sync mode by tag", choosing("syncMode", 2), {{48, 2}}},
        {"mapping mode by tag", choosing("mappingMode", 1), {{50, 1}}},
        {"universe filter 7", typing("universeFilter7", "300"), {{62 + 12, 0x01}, {63 + 12, 0x2B}}},
        {"pixel type 3", choosing("pixelType3", 7), {{94 + 2, 72}}},
        {"pixel count 4", typing("pixelCount4", "2048"), {{110 + 6, 0x08}, {111 + 6, 0x00}}},
        {"null pixels 3", typing("nullPixels3", "0"), {{270 + 2, 0}}},
        {"colour order 4", choosing("colorOrder4", 5), {{158 + 3, 5}}},
        {"start universe 2", typing("startUniverse2", "1000"), {{174 + 2, 0x03}, {175 + 2, 0xE7}}},
        {"start channel 1", typing("startChannel1", "510"), {{206, 0x01}, {207, 0xFE}}},
        {"group size 3", typing("pixelGroupSize3", "255"), {{142 + 2, 255}}},
        {"zig-zag 4", typing("zigZag4", "170"), {{254 + 3, 170}}},
        {"direction 3 off", clicking("direction3"), {{238 + 2, 0}}},
        {"direction 1 on", clicking("direction1"), {{238, 1}}},
        {"alternate start universe 1", typing("startUniverse1Alt", "77"), {{174 + 8, 0}, {175 + 8, 76}}},
        {"alternate start channel 3", typing("startChannel3Alt", "3"), {{206 + 12, 0}, {207 + 12, 3}}},
        {"alternate group size 2", typing("pixelGroupSize2Alt", "4"), {{142 + 5, 4}}},
        {"alternate zig-zag 4", typing("zigZag4Alt", "9"), {{254 + 7, 9}}},
        {"alternate direction 2 off", clicking("direction2Alt"), {{238 + 5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixel s = Pixel::varied();
        // On this model outputs 3 and 4 are not coupled, so a choice in pixelType3 or colorOrder4
        // changes one byte. On a "VoXIR" the same choice would reach the four outputs.
        auto n = controller(voxir4Pro(4, 1), s);
        // fillPixel first drops the unapplied changes, which a fill would otherwise keep, so the
        // edit of the preceding case does not leak into this one.
        fillPixel(*n);
        c.edit();
        EXPECT_EQ(differences(writePixel(*n), with(s.bytes(), c.bytes)), kNone);
    }
}

TEST_F(PixelOutputTest, TheTypedValueIsWrittenAsItReads) {
    // No range test in the collect (the apply refuses red fields before it).
    Pixel s;
    auto n = controller(voxir4Pro(4, 1), s);
    fillPixel(*n);
    controls.setText("altMappingPriority", "999");  // low 8 bits: 231
    controls.setText("universeFilter3", "");        // 0 - 1: 0xFFFF
    // The priority is one byte, so 999 - 3 * 256 = 231 remains. Filter 3 is entry 2, which puts
    // its two bytes at offsets 66 and 67.
    EXPECT_EQ(differences(writePixel(*n), with(s.bytes(), {{52, 231}, {62 + 4, 0xFF}, {63 + 4, 0xFF}})),
              kNone);
}

TEST_F(PixelOutputTest, TheModelDecidesWhichPopUpsFollowAChoice) {
    struct Case {
        PollReply node;
        const char* kind;
        int sender;
        QList<int> moved;  // outputs that show the chosen item afterwards
    };
    // A "VoXIR" moves the four pop-ups of a kind together. A 4 Pro couples outputs 1 and 2, tried
    // here from either side, and leaves 3 and 4 alone.
    for (const Case& c : {Case{voxir(3, 8), "pixelType", 3, {1, 2, 3, 4}},
                          Case{voxir(3, 8), "colorOrder", 1, {1, 2, 3, 4}},
                          Case{voxir4Pro(4, 1), "pixelType", 3, {3}},
                          Case{voxir4Pro(4, 1), "pixelType", 4, {4}},
                          Case{voxir4Pro(4, 1), "colorOrder", 2, {1, 2}},
                          Case{voxir4Pro(4, 1), "pixelType", 1, {1, 2}}}) {
        SCOPED_TRACE(::testing::Message() << c.node.oem << " " << c.kind << c.sender);
        auto n = controller(c.node, Pixel::varied());
        fillPixel(*n);
        QList<int> before;
        // Taken after the fill and before the choice. None of the four types is 69, so an output
        // that followed can be told from one that stayed.
        for (int o = 1; o <= 4; ++o) before << tag(QString("%1%2").arg(c.kind).arg(o));
        choose(QString("%1%2").arg(c.kind).arg(c.sender), 4);  // the fifth item: code 69 or BRG
        const int chosen = w<QComboBox>(QString("%1%2").arg(c.kind).arg(c.sender))->itemData(4).toInt();
        for (int o = 1; o <= 4; ++o)
            EXPECT_EQ(tag(QString("%1%2").arg(c.kind).arg(o)), c.moved.contains(o) ? chosen : before[o - 1])
                << "output " << o;
    }
    // Without a selected node nothing follows.
    auto n = controller(voxir(3, 8), Pixel::varied());
    fillPixel(*n);
    // Has to come after controller(), which sets the model.
    selectedModel.clear();
    choose("pixelType1", 0);
    EXPECT_EQ(tag("pixelType2"), 0x10);
}

TEST_F(PixelOutputTest, ACodeWithoutAnItemFollowsAsItsCode) {
    // pixelType2 shows Unknown (0x10) as its ninth item, which the others lack.
    auto n = controller(voxir(3, 8), Pixel::varied());
    fillPixel(*n);
    // The other pop-ups have no such item, so they cannot follow by index. The code itself is
    // passed on, and each of them gains an item for it.
    choose("pixelType2", 8);
    for (int o = 1; o <= 4; ++o) EXPECT_EQ(item(QString("pixelType%1").arg(o)), "Unknown (0x10)");
    std::map<int, int> expected;
    // Entry 1 held 0x10 already, so the choice really changes the other three bytes.
    for (int e = 0; e < 4; ++e) expected[Pixel::kOutputType + e] = 0x10;
    EXPECT_EQ(differences(writePixel(*n), with(Pixel::varied().bytes(), expected)), kNone);
}

}  // namespace
}  // namespace zeph::testing
