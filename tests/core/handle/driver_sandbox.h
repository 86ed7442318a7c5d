// The driver fixture made once for a whole process, as the fuzz targets use it: set up at start and
// kept (with its modules loaded) until the process ends.
#pragma once

#include "driver_fixture.h"

namespace kvt::test {

class DriverSandbox : public DriverTest {
 public:
  // Sets the sandbox up and opens the colour model's printer; false when that fails.
  bool Start() {
    SetUp();
    ddd = OpenModel(kColorModel);
    return ddd != nullptr;
  }
  void TestBody() override {}
  using DriverTest::WriteDriverFile;

  CdddHandle* ddd = nullptr;
};

// The colour model's printer (OpenModel names it after the data file).
inline constexpr char16_t kSandboxPrinter[] = u"P MFC4500.DDD";

}  // namespace kvt::test
