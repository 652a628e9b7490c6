#include "rdm/FixtureRecord.h"

namespace zeph::rdm {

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
