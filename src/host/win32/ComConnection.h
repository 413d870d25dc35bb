#pragma once
// The host's connection object handed to Init, as a host::HostConnection. The interfaces it gives
// are held by reference and released with the last shared pointer to them.
#include "host/HostConnection.h"
#include "host/win32/Zor1clib.h"

namespace zor1c {

class ComConnection : public host::HostConnection {
public:
    // connection is used during Init only; it is not kept.
    explicit ComConnection(IDispatch* connection) : connection_(connection) {}

    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override;

private:
    IDispatch* connection_;
};

} // namespace zor1c
