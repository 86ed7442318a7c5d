// Running kvtui as a user does and reading the pictures it writes, for the kvtui tests.
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kvt::test {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Starts kvtui in the background, in its own sandbox root when one is given; Finish collects what it
// printed and how it ended. Runs that do not share a root may overlap.
inline FILE* StartKvtui(const std::string& arguments, const std::string& sandboxRoot = "") {
  const std::string root = sandboxRoot.empty() ? "" : "KVT_ROOT=" + sandboxRoot + " ";
  return popen((root + KVT_BIN_DIR + "/kvtui " + arguments + " 2>&1").c_str(), "r");
}

inline Outcome Finish(FILE* pipe) {
  Outcome run;
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline Outcome Kvtui(const std::string& arguments) { return Finish(StartKvtui(arguments)); }

// The picture's RGB bytes; empty when the file is not a PNG.
inline std::vector<png_byte> ReadPng(const std::string& path, png_uint_32* width, png_uint_32* height = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = image.width;
  if (height != nullptr) *height = image.height;
  return pixels;
}

}  // namespace kvt::test
