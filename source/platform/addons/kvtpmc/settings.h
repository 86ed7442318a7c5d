// Settings of the library, read from "kvtpmc.conf" beside the library file (or the file named by
// KVTPMC_CONF): lines "Name=value", '#' starts a comment.
#pragma once

#include <string>

namespace kvtpmc {

// The community used when the caller gives none ("DefaultCommunity"; "public" when not set).
std::string DefaultCommunity();

}  // namespace kvtpmc
