// PNM output.
#include "image_files.h"

#include "tool_files.h"

namespace kvt::dump {

namespace {

// Builds binary PNM files in memory, a short text header followed by raw pixel bytes, and hands
// them to one output call whose error text becomes the answer.
std::string Write(const std::string& path, std::string bytes) {
  std::string error;
  return kvt::cli::WriteOutput(path, bytes, &error) ? "" : error;
}

}  // namespace

std::string WritePbm(const std::string& path, uint32_t w, uint32_t h, const uint8_t* rows) {
  std::string bytes = "P4\n" + std::to_string(w) + ' ' + std::to_string(h) + '\n';
  // Widening h first keeps the product from wrapping in 32 bits; a 10-pixel row takes 2 bytes.
  bytes.append(reinterpret_cast<const char*>(rows), ((w + 7) / 8) * uint64_t(h));
  return Write(path, std::move(bytes));
}

std::string WritePpm(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb) {
  std::string bytes = "P6\n" + std::to_string(w) + ' ' + std::to_string(h) + "\n255\n";
  bytes.append(rgb.begin(), rgb.end());
  return Write(path, std::move(bytes));
}

}  // namespace kvt::dump
