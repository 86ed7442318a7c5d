// Reading a host file, naming why it cannot be read.
#include "open_checks.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/ddd/ddd_format.h"

namespace ddddump {

bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* bytes, std::string* problem) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) {
    *problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *problem = "cannot be read";
    return false;
  }
  if (bytes->empty()) {
    *problem = "empty file (a device-description file starts with a " + std::to_string(DDD_HEADER_SIZE) +
               "-byte header)";
    return false;
  }
  return true;
}

}  // namespace ddddump
