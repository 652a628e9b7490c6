// Accessors of the legacy settings record (ports 1-4 in 10-byte blocks).

#include "SettingsAccessors.h"

namespace zeph::protocol {

RecordFields<const std::uint8_t> ArtNetNode::settingsFields() const {
    return {m_settings, m_settingsValid};
}
RecordFields<std::uint8_t> ArtNetNode::settingsFields() { return {m_settings, m_settingsValid}; }

ZEPH_HEADER_ACCESSORS(Settings, settingsFields)
ZEPH_DMX_ACCESSORS(, settingsFields, kLegacyLayout)

}  // namespace zeph::protocol
