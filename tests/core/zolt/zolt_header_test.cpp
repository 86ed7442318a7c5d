#include "zolt_fixture.h"

#include <gtest/gtest.h>

namespace zolt_test {
namespace {

class ZoltHeaderTest : public ZoltTest {};

// The sample models as they are, and with the other syntax (capability bit 0x40000 flipped).
YAML::Node WithSyntax(const std::string& name, bool attribute) {
  YAML::Node source = SampleSource(name);
  DWORD caps = source["printer_info"]["capabilities_0"].as<DWORD>();
  caps = attribute ? (caps | 0x40000) : (caps & ~0x40000u);
  source["printer_info"]["capabilities_0"] = caps;
  return source;
}

TEST_F(ZoltHeaderTest, Print) {
  Set(12, 3);
  Set(0x10, 2);
  for (const char* name : {"ormix_mf_c4500", "ormix_p_m2200"}) {
    for (bool attr : {true, false}) {
      Model model(WithSyntax(name, attr));
      std::string h = Head(model);
      std::string t = Tail(model);
      printf("---- %s %d\n%s|%s|\n", name, attr, h.c_str(), t.c_str());
    }
  }
}

}  // namespace
}  // namespace zolt_test
