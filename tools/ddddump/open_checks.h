// Reading a host file for the tools, with why it cannot be read in words, and telling the linked file
// of a pair from a main file.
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

}  // namespace ddddump
