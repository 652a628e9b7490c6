// Node settings backup end to end through scripts/privnet, on the rig of
// rigs/node-settings.json: a node's settings saved to a file, loaded onto a
// spare node of the same model and applied are then held by the spare byte
// for byte, but for its MAC address and the network identity it kept.

#include <QTemporaryDir>

#include "LiveApp.h"

namespace zeph::testing {
namespace {

// A rig node by its index there and address.
struct RigNode {
    QString index;
    QString ip;
};

struct Pair {
    const char* family;
    RigNode source, spare;
    bool pixel;
    // The records each apply writes, by the rig's generation name.
    QList<std::pair<const char*, QString>> applies;
};

const Pair kPairs[] = {
    {"legacy zEPH4", {"0", "10.77.0.10"}, {"1", "10.77.0.20"}, false, {{"apply1", "legacy"}}},
    {"zEPH4 PRO", {"2", "10.77.0.11"}, {"3", "10.77.0.21"}, false, {{"apply1", "extended"}}},
    {"VoXIR4 PRO", {"4", "10.77.0.15"}, {"5", "10.77.0.25"}, true,
     {{"voxirPortAApply", "extended"}, {"voxirApply", "pixel"}}},
};

class NodeSettingsE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        ASSERT_TRUE(folder.isValid());
        live = std::make_unique<LiveApp>();
    }
    bool openNode(const Pair& pair, const RigNode& node) {
        return pair.pixel ? live->openController(node.ip) : live->open(node.ip);
    }
    void trigger(const char* item) { live->w<QAction>(item)->trigger(); }

    QTemporaryDir folder;
    std::unique_ptr<LiveApp> live;
};

TEST_F(NodeSettingsE2ETest, ASpareTakesTheSavedSettingsByteForByteButItsOwnIdentity) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.family);
        const QString file = folder.filePath(QString(pair.family) + ".json");
        ASSERT_TRUE(openNode(pair, pair.source));
        live->dialogs->savePath = file;
        trigger("saveNodeSettings");
        EXPECT_TRUE(live->status("Settings of ")) << live->status().toStdString();
        EXPECT_TRUE(live->status().endsWith(" saved to " + file)) << live->status().toStdString();

        ASSERT_TRUE(openNode(pair, pair.spare));
        const QJsonObject spareBefore = rigNode(pair.spare.index);
        live->dialogs->openPath = file;
        live->dialogs->loadAnswer = false;  // the spare keeps its identity
        trigger("loadNodeSettings");
        ASSERT_TRUE(live->alerts->shown().isEmpty())
            << live->alerts->shown()[0].informativeText.toStdString();
        EXPECT_TRUE(live->status().contains("which keeps its network identity"))
            << live->status().toStdString();

        for (const auto& [button, generation] : pair.applies) {
            live->click(button);
            // Each button's outcome names the record it wrote.
            const QString pressed = button;
            const QString written = pressed == "voxirApply"        ? "Pixel settings written to "
                                    : pressed == "voxirPortAApply" ? "Port A settings written to "
                                                                   : "Settings written to ";
            EXPECT_TRUE(live->status(written)) << live->status().toStdString();
            // The first of two writes tells of the loaded values the second will take.
            EXPECT_TRUE(live->status().contains(" and confirmed")) << live->status().toStdString();
        }
        for (const auto& [button, generation] : pair.applies) {
            SCOPED_TRACE(generation.toStdString());
            const QByteArray own = recordOf(spareBefore, generation);
            QByteArray expected = rigRecord(pair.source.index, generation);
            ASSERT_EQ(expected.size(), own.size());
            expected.replace(30, 18, own.mid(30, 18));  // MAC address, address, mask, gateway
            const int networkModeAt = generation == "legacy" ? 48 : generation == "extended" ? 50 : -1;
            if (networkModeAt >= 0) expected[networkModeAt] = own[networkModeAt];
            EXPECT_EQ(rigRecord(pair.spare.index, generation).toHex().toStdString(),
                      expected.toHex().toStdString());
        }
        const QJsonObject spareAfter = rigNode(pair.spare.index);
        for (const char* kept : {"mac", "ip", "mask", "gateway", "networkMode", "shortName", "longName"})
            EXPECT_EQ(spareAfter.value(kept), spareBefore.value(kept)) << kept;
        EXPECT_TRUE(live->alerts->shown().isEmpty());
    }
}

}  // namespace
}  // namespace zeph::testing
