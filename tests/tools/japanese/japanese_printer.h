// A PDEV of the Japanese model (Ormix P-J3000, resident Shift-JIS font Ormix Gothic) on its sandbox
// printer, for the font queries and the glyph set; and the job player's options for that printer.
#pragma once

#include "platform/engine/engine_font.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "platform/engine/ddi_types.h"

namespace kvt::test {

print::SandboxPrinterOptions JapanesePrinterOptions();

class JapanesePdevTest : public SandboxTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Enables the driver and a PDEV; what the test installs first is in place by then.
  DHPDEV EnablePdev();
  void DisablePdev();
  // The offered font of that face: its index, or 0.
  ULONG FaceIndex(const std::u16string& face);

  print::SandboxPrinter printer_;
  DHPDEV pdev_ = nullptr;
};

}  // namespace kvt::test
