#pragma once
// Default contents of the three settings records (internal to the protocol
// layer), given when a write is asked for without a valid record or poll
// reply. The record's validity flag is not changed.

#include "Records.h"

namespace zeph::protocol {

void giveLegacyDefaults(LegacySettingsRecord& record, const PollReplyRecord& node);
void giveSettingsNewDefaults(SettingsNewRecord& record, const PollReplyRecord& node);
void giveVoxirDefaults(VoxirSettingsRecord& record, const PollReplyRecord& node);

}  // namespace zeph::protocol
