// PNM output.
#include "image_files.h"

#include <fstream>

namespace kvt::dump {

bool WritePbm(const std::string& path, uint32_t w, uint32_t h, const uint8_t* rows) {
  std::ofstream file(path, std::ios::binary);
  file << "P4\n" << w << ' ' << h << '\n';
  file.write(reinterpret_cast<const char*>(rows), static_cast<std::streamsize>(((w + 7) / 8) * uint64_t(h)));
  return static_cast<bool>(file);
}

bool WritePpm(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb) {
  std::ofstream file(path, std::ios::binary);
  file << "P6\n" << w << ' ' << h << "\n255\n";
  file.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(file);
}

}  // namespace kvt::dump
