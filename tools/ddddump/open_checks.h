// Reading a host file for the tools, with why it cannot be read in words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddddump {

// The whole host file; false with *problem set when it is missing, unreadable or empty.
bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* bytes, std::string* problem);

}  // namespace ddddump
