#pragma once
// A fixture store filled by hand, as a node's RDM discovery fills it: a
// port's table of devices, then each fixture's answers.

#include <vector>

#include "rdm/FixtureStore.h"

namespace zeph::testing {

inline constexpr protocol::RdmUid testUid(std::uint32_t device) { return {0x7FF0, device}; }

struct StoredFixture {
    std::uint32_t device;  // the UID's device part (manufacturer 0x7FF0)
    const char* label;
    int start;  // 0: no DEVICE_INFO yet (nor a model description)
    int footprint;
};

inline void fillPort(rdm::FixtureStore& store, const rdm::FixturePlace& place,
                     const QString& nodeName, int portAddress,
                     const std::vector<StoredFixture>& fixtures) {
    std::vector<protocol::RdmUid> uids;
    for (const StoredFixture& f : fixtures) uids.push_back(testUid(f.device));
    store.setTable(place, nodeName, portAddress, uids);
    for (const StoredFixture& f : fixtures) {
        rdm::FixtureRecord record = *store.find(place, testUid(f.device));
        record.label = QString::fromUtf8(f.label);
        if (f.start > 0) {
            record.model = QStringLiteral("Spot 300");
            record.info = protocol::RdmDeviceInfo{};
            record.info->dmxStartAddress = static_cast<std::uint16_t>(f.start);
            record.info->dmxFootprint = static_cast<std::uint16_t>(f.footprint);
        }
        store.update(record);
    }
}

}  // namespace zeph::testing
