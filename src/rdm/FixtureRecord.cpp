#include "rdm/FixtureRecord.h"

#include <algorithm>

namespace zeph::rdm {

bool FixtureRecord::supports(protocol::RdmPid pid) const {
    using protocol::RdmPid;
    // Every device answers these (E1.20 table A-3, required).
    for (RdmPid required : {RdmPid::SupportedParameters, RdmPid::DeviceInfo,
                            RdmPid::SoftwareVersionLabel, RdmPid::DmxStartAddress,
                            RdmPid::IdentifyDevice})
        if (pid == required) return true;
    if (!supportedParameters) return true;
    const std::vector<RdmPid>& listed = *supportedParameters;
    return std::find(listed.begin(), listed.end(), pid) != listed.end();
}

std::optional<int> FixtureRecord::startAddress() const {
    if (!endAddress()) return std::nullopt;
    return info->dmxStartAddress;
}

std::optional<int> FixtureRecord::footprint() const {
    if (!endAddress()) return std::nullopt;
    return info->dmxFootprint;
}

std::optional<int> FixtureRecord::endAddress() const {
    if (!info) return std::nullopt;
    return info->dmxEndAddress();
}

}  // namespace zeph::rdm
