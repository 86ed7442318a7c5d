// ddddump: prints a device-description pair as canonical JSON (the model source notation).
#include <cstdio>
#include <string>

#include "dump_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ddddump MODEL.DDD\n");
    return 2;
  }
  std::string json, what;
  WORD r = ddddump::dumpModelFile(argv[1], &json, &what);
  if (r != DDD_OK) {
    std::fprintf(stderr, "ddddump: %s: reader result %u\n", what.c_str(), r);
    return 1;
  }
  std::fputs(json.c_str(), stdout);
  return 0;
}
