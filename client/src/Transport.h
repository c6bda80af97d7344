#pragma once
// The only place where bytes cross the network: one request and its reply on a fresh TCP
// connection, plain or TLS, every wait bounded by the connection's time-out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelq/client/Connection.h"

namespace zelq::client::detail {

// Writes the request, reads the 64-bit big-endian length and that many bytes, closes. A server
// that closes before the first byte of the length gives true and an empty reply.
bool Exchange(const TConnection& iConnection, std::span<const std::uint8_t> iRequest,
              std::vector<std::uint8_t>& oReply, std::string& oError);

}  // namespace zelq::client::detail
