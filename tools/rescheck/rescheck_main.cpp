// rescheck: checks a resource module against a list of the IDs and inserts the driver's tables use
// (see resource_check.h); prints one line per finding and exits 1 when there is any.
#include "platform/res/data_module.h"
#include "resource_check.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rescheck MODULE.vrm EXPECTATIONS.yaml\n");
    return 2;
  }
  try {
    const kvt::rescheck::Expectations expected = kvt::rescheck::LoadExpectations(argv[2]);
    HMODULE module = kvt::res::LoadDataModule(argv[1]);
    if (module == nullptr) {
      std::fprintf(stderr, "rescheck: %s is not a readable resource module\n", argv[1]);
      return 2;
    }
    const std::vector<kvt::rescheck::Finding> findings = kvt::rescheck::CheckModule(module, expected);
    kvt::res::FreeDataModule(module);
    for (const kvt::rescheck::Finding& finding : findings) std::printf("%s\n", kvt::rescheck::Describe(finding).c_str());
    return findings.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rescheck: %s\n", e.what());
    return 2;
  }
}
