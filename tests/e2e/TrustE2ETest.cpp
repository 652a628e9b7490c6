// Writes that can be trusted, end to end on the rig of rigs/trust.json: a
// slow node's late read-back answers confirm every write of a run; a settings
// reply from another host fills nothing and moves no node; after a poll reply
// that gives a listed node's address another node's MAC, settings-broadcast
// mode writes no node.

#include "LiveApp.h"
#include "panels/SettingsRecords.h"

namespace zeph::testing {
namespace {

const QString kLegacy = "10.77.0.10", kStage = "10.77.0.11", kSpare = "10.77.0.12";
// A foreign node that answers nothing: its address stands for another host.
const QString kForger = "10.77.0.99";
const QString kStageConfirmed = "Settings written to Stage Four (10.77.0.11) and confirmed";

QString computer() { return qEnvironmentVariable("PRIVNET_ADDRESS", "10.77.0.1"); }

// A write's read-back has ended: confirmed, refuted or unanswered.
bool readBackEnded(const QString& message) {
    return message.endsWith("and confirmed") ||
           message.contains("but the node holds a different") || message.contains("no answer");
}

std::string json(const QJsonValue& v) {
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject extendedFields(const QJsonObject& node) {
    return node.value("records").toObject().value("extended").toObject().value("fields").toObject();
}

class TrustE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RigControl::path().isEmpty()) GTEST_SKIP() << "runs inside scripts/privnet";
        ASSERT_TRUE(RigControl::ok("reset")) << "the rig does not answer";
        live = std::make_unique<LiveApp>();
        // The first scan's outcome, which would overwrite a write's.
        ASSERT_TRUE(live->status("Scan: ", 2 * discovery::Discovery::kScanWindowMs));
    }

    // Waits (bounded) for the outcome of the write just applied.
    bool writeEnded() {
        return QTest::qWaitFor([&] { return readBackEnded(live->status()); }, 6000);
    }

    std::unique_ptr<LiveApp> live;
};

// The read-back asks again after 1000 ms, so a node answering after 1500 ms
// answers that retry while the next write, started at once, waits for its own.
TEST_F(TrustE2ETest, ASlowNodeConfirmsEveryWriteOfARun) {
    ASSERT_TRUE(RigControl::ok("set " + kStage + " replyDelay 1500 1500"));
    ASSERT_TRUE(live->open(kStage));
    int universe = 0;
    for (int write = 1; write <= 20; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        universe = 100 + write;
        live->type("universe1Text", QString::number(universe));
        live->click("apply1");
        ASSERT_TRUE(writeEnded()) << live->status().toStdString();
        ASSERT_EQ(live->status().toStdString(), kStageConfirmed.toStdString());
    }
    EXPECT_EQ(extendedFields(rigNode(kStage)).value("dmxUniverse").toArray().at(0).toInt(),
              universe - 1);
}

TEST_F(TrustE2ETest, ASettingsReplyFromAnotherHostFillsNothingAndMovesNoNode) {
    ASSERT_TRUE(live->open(kStage));
    const QJsonObject node = rigNode(kStage);
    const QString mac = node.value("mac").toString();
    const QByteArray before = recordOf(node, "extended");
    ASSERT_EQ(before.size(), 176);
    auto* ipAddress = live->w<QLineEdit>("ipAddress");
    auto* universe1 = live->w<QLineEdit>("universe1Text");
    ASSERT_EQ(ipAddress->text().toStdString(), kStage.toStdString());
    const QString universe = universe1->text();

    // The node's record as it sends it, with its MAC, but from another host.
    const auto forgery = [&](int universe) {
        QByteArray forged = before;
        putIpv4(forged, 36, "10.77.0.200");  // ipAddress
        putBe16(forged, 84, universe);       // dmxUniverse1
        return forged;
    };
    ASSERT_TRUE(RigControl::send(kForger, computer(), forgery(999)));
    QTest::qWait(1000);
    EXPECT_EQ(ipAddress->text().toStdString(), kStage.toStdString());
    EXPECT_EQ(universe1->text().toStdString(), universe.toStdString());

    // Nor is it the read-back's answer: sent at once, it comes before the
    // node's own, which takes 500 ms.
    ASSERT_TRUE(RigControl::ok("set " + kStage + " replyDelay 500 500"));
    live->type("channelOffset2", "7");
    live->click("apply1");
    ASSERT_TRUE(RigControl::send(kForger, computer(), forgery(998)));
    EXPECT_TRUE(writeEnded()) << live->status().toStdString();
    EXPECT_EQ(live->status().toStdString(), kStageConfirmed.toStdString());
    QByteArray expected = before;
    putBe16(expected, 128, 7);  // channelOffset2
    EXPECT_EQ(changedRecord(mac, "extended", before).mid(30).toHex().toStdString(),
              expected.mid(30).toHex().toStdString());
    EXPECT_EQ(rigNode(mac).value("ip").toString().toStdString(), kStage.toStdString())
        << "the write moved the node";

    // The same datagram from the node's own address is its answer: the forgery
    // above did reach the program.
    ASSERT_TRUE(RigControl::send(kStage, computer(), forgery(999)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ipAddress->text() == "10.77.0.200"; }, 2000));
}

TEST_F(TrustE2ETest, SettingsBroadcastWritesNoNodeWhoseMacAnotherAddressClaims) {
    live->app->window().findChild<QAction*>("settingsBroadcast")->trigger();
    ASSERT_TRUE(live->app->settingsBroadcast());
    for (const QString& ip : {kLegacy, kStage, kSpare})
        ASSERT_TRUE(live->listed(ip)) << ip.toStdString();
    QTest::qWait(300);  // the scan's one poll has had every answer (poll delay up to 50 ms)
    const QJsonArray before = RigControl::nodes();
    const QString stageMac = rigNode(kStage).value("mac").toString();

    // Stage Four's poll reply with Spare Four's MAC, from another host.
    QByteArray forged =
        QByteArray::fromHex(rigNode(kStage).value("pollReply").toString().toLatin1());
    ASSERT_EQ(forged.size(), 239);
    ASSERT_EQ(forged.mid(10, 4).toHex().toStdString(), "0a4d000b");  // IP address 10.77.0.11
    putMac(forged, 201, rigNode(kSpare).value("mac").toString());  // MAC address
    ASSERT_TRUE(RigControl::send(kForger, computer(), forged));
    QTest::qWait(500);
    const auto& nodes = live->app->discovery().nodes();
    ASSERT_GE(nodes.indexOf(kStage), 0);
    EXPECT_EQ(nodes.at(nodes.indexOf(kStage))->GetMACAddress(), stageMac.toStdString())
        << "the row took the other node's MAC";

    // Two devices answer at Stage Four's address: its commands are refused,
    // so no write goes out, to Spare Four's MAC or to its own.
    live->open(kStage);  // a node in conflict may stay closed
    live->type("channelOffset2", "7");
    live->click("apply1");
    QTest::qWait(1500);  // a write reaches the rig at once, its read-back ends too
    EXPECT_FALSE(live->status().endsWith("and confirmed")) << live->status().toStdString();

    for (const QJsonValue& v : before) {
        const QJsonObject was = v.toObject();
        SCOPED_TRACE(was.value("ip").toString().toStdString());
        const QJsonObject now = rigNode(was.value("mac").toString());
        EXPECT_EQ(json(now.value("records")), json(was.value("records")));
        for (const QJsonValue& e : now.value("events").toArray()) {
            EXPECT_NE(e.toObject().value("result").toString().toStdString(), "applied")
                << e.toObject().value("what").toString().toStdString();
        }
    }
}

}  // namespace
}  // namespace zeph::testing
