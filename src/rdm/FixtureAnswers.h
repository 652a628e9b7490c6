#pragma once
// What a fixture's GET answers tell, written into its record, and the GET
// that reads each parameter of the record back.

#include <QString>
#include <optional>

#include "protocol/Datagram.h"
#include "protocol/RdmMessage.h"
#include "rdm/FixtureRecord.h"

namespace zeph::rdm {

// The ACK's data of a GET of pid into the record: DEVICE_INFO, the labels,
// SUPPORTED_PARAMETERS, DMX_PERSONALITY_DESCRIPTION, DMX_START_ADDRESS and
// IDENTIFY_DEVICE. False, and nothing changed, when the
// data cannot be read as that parameter (or the parameter is another).
bool readInto(FixtureRecord& record, protocol::RdmPid pid, protocol::Bytes data);

// The GET of that parameter for the record: DMX_PERSONALITY_DESCRIPTION of
// the current personality; nothing while the record does not know it.
std::optional<protocol::RdmRequest> readRequest(protocol::RdmPid pid, const FixtureRecord& record);

// "DEVICE_INFO".
QString pidName(protocol::RdmPid pid);

// The fixture as the status line names it: "Par SL 1 (7FF1:00000101)", the
// UID alone without a label.
QString fixtureName(const FixtureRecord& record);

}  // namespace zeph::rdm
