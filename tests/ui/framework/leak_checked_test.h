// The fixture of framework tests that own global blocks: every block made during the test is freed
// by its end.
#pragma once

#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

class LeakCheckedTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    liveBefore_ = kvt::test::LiveGlobalBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(kvt::test::LiveGlobalBlocks(), liveBefore_);
    SandboxTest::TearDown();
  }

 private:
  size_t liveBefore_ = 0;
};
