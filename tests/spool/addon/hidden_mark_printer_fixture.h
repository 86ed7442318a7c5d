// The hidden-mark add-on's callers under test: a printer's settings and kvtspool loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "hidden_mark_addon_install.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"

inline constexpr size_t kCopiesAt = 86;  // dmCopies, item 0x000C

// A sandbox printer's settings (the printer itself closed again) with kvtspool loaded, whose start-up
// binds the devmode access the attributes are read with, and the hidden-mark add-on installed.
class HiddenMarkPrinterTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(kvt::print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    kvt::print::CloseSandboxPrinter(&printer_);
    ASSERT_TRUE(kvt::test::InstallModule("kvtspool"));
    module_ = LoadLibraryW(u"kvtspool.dll");
    ASSERT_NE(module_, nullptr);
    ASSERT_NO_FATAL_FAILURE(kvt::test::InstallHiddenMarkAddon());
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    SandboxTest::TearDown();
  }

  kvt::print::SandboxPrinter printer_;
  HMODULE module_ = nullptr;
};
