#pragma once
// RDM over Art-Net 4 in one include, and how its parts fit together.
//
// Table of devices (ArtTod.h, TodGatherer.h):
//   send ArtTodControl::flush(portAddress).build() to make a node discover
//   again, and ArtTodRequest::forPort(portAddress).build() to ask for its
//   table; read each ArtTodData::parse(datagram) that comes back and offer it
//   to the TodGatherer of that port (sender address, bindIndex,
//   portAddress()); State::Complete gives uids(), State::Nak means the node
//   has no table yet.
//
// Requests (RdmParameters.h, RdmMessage.h, ArtRdm.h):
//   RdmRequest r = getDeviceInfo();           // or setDmxStartAddress(101) ...
//   RdmMessage m = addressRequest(r, source, fixtureUid, transactionNumber);
//   buildArtRdm(portAddress, m)               // the datagram to the node
//   source: defaultSourceUid(mac) unless the user set another (RdmUid.h).
//
// Answers (ArtRdm.h, RdmReply.h):
//   parseArtRdmMessage(datagram) -> {portAddress, message}; take it when
//   isResponseTo(message, m); readReply(message) -> Ack (data for the readers
//   in RdmParameters.h), AckTimer (retryDelay), NackReason (rdmNackName,
//   rdmNackText) or AckOverflow (RdmOverflowGatherer).
//
// Every parser answers nothing for input it cannot read in full; no parser
// reads past the end of its input.

#include "ArtRdm.h"
#include "ArtTod.h"
#include "RdmMessage.h"
#include "RdmNack.h"
#include "RdmParameters.h"
#include "RdmReply.h"
#include "RdmText.h"
#include "RdmUid.h"
#include "TodGatherer.h"
