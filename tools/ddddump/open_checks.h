// Why a device-description file cannot be dumped, in words: a file that cannot be read, an empty
// one, a name that is not a DDD, a damaged header, or a linked file that is missing or damaged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddddump {

// The whole host file; false with *problem set when it is missing, unreadable or empty.
bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* bytes, std::string* problem);

// "" unless the bytes are those of a linked file (the second file of a pair, which the main file's
// header names); then what it is, with the main file of its folder that names it when there is one.
std::string linkedFileNote(const std::string& hostPath, const std::vector<uint8_t>& bytes);

// What keeps a pair from opening, checked on the main file's bytes and then on its linked file; ""
// when neither the name nor the headers show a fault.
std::string openProblem(const std::string& hostPath, const std::vector<uint8_t>& mainBytes);

}  // namespace ddddump
