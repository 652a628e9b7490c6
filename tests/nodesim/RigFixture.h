#pragma once
// The base of the rig's test suites: skipped outside scripts/privnet, the rig
// reset before each test.

#include <gtest/gtest.h>

#include "RigClient.h"

namespace nodesim_test {

class RigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("NODESIM_CONTROL"))
            GTEST_SKIP() << "runs on the private network: scripts/privnet -- nodesim_tests";
        ASSERT_TRUE(rig.ready()) << rig.problem().toStdString();
        ASSERT_TRUE(control(QStringLiteral("reset")));
    }

    bool control(const QString& line) { return rig.control(line)[QStringLiteral("ok")].toBool(); }

    RigClient rig;
};

}  // namespace nodesim_test
