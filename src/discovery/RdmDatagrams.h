#pragma once
// Where the reply dispatch hands the RDM datagrams it receives (ArtTodData
// and ArtRdm): the RDM layer, which builds on discovery, implements it.

#include <QString>

#include "protocol/Datagram.h"

namespace zeph::discovery {

class RdmDatagrams {
public:
    virtual ~RdmDatagrams() = default;
    // An ArtTodData (0x8100) or ArtRdm (0x8300) datagram from sourceHost
    // (dotted decimal), as received: the receiver parses it.
    virtual void rdmDatagram(const protocol::Datagram& datagram, const QString& sourceHost) = 0;
};

}  // namespace zeph::discovery
