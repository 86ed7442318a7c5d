// Writes the phone-book fuzzer's seeds into a folder: small books in both layouts, laid out by the
// tests' independent writer.
#include <cstdio>
#include <string>
#include <vector>

#include "tel_builder.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> Book(bool layout0200) {
  phone_test::TelBuilder b(layout0200);
  phone_test::Kojin k;
  k.texts[0] = "One";
  k.texts[1] = "\x82\xa9";  // ka
  k.ext = {"11", "F", ""};
  b.Individual(0, 0x0B, phone_test::KojinBytes(k));
  k.texts[0] = "Three";
  b.Individual(2, 0x02, phone_test::KojinBytes(k));
  b.Group(0, 0x0B, phone_test::GroupBytes("G", "g", {1, 3}));
  b.okonomi[0] = "Friends";
  return b.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: phone_book_fuzzer_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  return Write(folder + "/book0200.tel", Book(true)) && Write(folder + "/book0100.tel", Book(false)) ? 0 : 1;
}
