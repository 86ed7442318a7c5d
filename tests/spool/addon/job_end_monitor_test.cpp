// The end of a spooled job: the document monitor's job is started when the stream ends well and reset
// when the job failed or was aborted, and the job's hidden-mark data and spool file are released.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "monitor_fixture.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/job/spl_handover.h"
#include "winnt4.0/spool/job/spl_hidden_mark.h"

namespace {

class JobEndTest : public MonitorSandboxTest {
 protected:
  void SetUp() override {
    MonitorSandboxTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(InstallMonitor({u"libpxaapi.so", u"pxaapi.dll"}));
    context_ = std::make_unique<SplJobContext>();
    context_->magic = kSplJobMagic;
    context_->heap = HeapCreate(0, 0, 0);
    context_->ok.store(1);
  }
  void TearDown() override {
    if (context_ != nullptr && context_->heap != nullptr) HeapDestroy(context_->heap);
    MonitorSandboxTest::TearDown();
  }

  std::unique_ptr<SplJobContext> context_;
};

TEST_F(JobEndTest, MonitorJobStartsOnlyWhenTheStreamEndsOnASoundJob) {
  struct Case {
    const char* name;
    bool ok;
    bool aborted;
    LONG started;
  };
  for (const Case c : {Case{"sound job", true, false, 1}, Case{"failed job", false, false, 0},
                       Case{"aborted while the parser waited", true, true, 0}}) {
    SCOPED_TRACE(c.name);
    context_->ok.store(c.ok ? 1 : 0);
    context_->stateFlags.store(kSplStateCreated | (c.aborted ? kSplStateAborted : 0));
    context_->monitorJob = InitializeVantic(0);
    ASSERT_NE(context_->monitorJob, nullptr);
    LONG open0 = 0, started0 = 0;
    Counts(&open0, &started0);
    // The end of data as DrvSplClose and DrvSplAbort post it.
    context_->endOfData.store(1);
    BYTE header[6];
    EXPECT_EQ(GetData(context_.get(), header, sizeof header), 0u);
    EXPECT_EQ(context_->monitorJob, nullptr);
    LONG open = 0, started = 0;
    Counts(&open, &started);
    EXPECT_EQ(open, open0 - 1) << "the monitor session ends either way";
    EXPECT_EQ(started, started0 + c.started);
  }
}

TEST_F(JobEndTest, CloseWorkReleasesHiddenMarkBlocksAndTheSpoolFile) {
  WCHAR folder[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  WCHAR spoolFile[MAX_PATH] = {};
  ASSERT_NE(GetTempFileNameW(folder, u"KVS", 0, spoolFile), 0u);
  const size_t bytes = (std::char_traits<char16_t>::length(spoolFile) + 1) * sizeof(WCHAR);
  context_->spoolTmpFileName = static_cast<WCHAR*>(HeapAlloc(context_->heap, HEAP_ZERO_MEMORY, bytes));
  std::memcpy(context_->spoolTmpFileName, spoolFile, bytes);
  for (SplDataBlock* block : {&context_->tmData, &context_->extTmData, &context_->jcids}) {
    block->data = static_cast<BYTE*>(GlobalAlloc(GPTR, 16));
    block->size = 16;
  }
  // Marked outputs announced, but the hidden-mark flag (JobInfo offset 184) is clear: nothing is sent.
  const DWORD marked = 2;
  std::memcpy(reinterpret_cast<BYTE*>(&context_->jobInfo) + 1284, &marked, sizeof marked);

  EXPECT_EQ(local_OutOfThread_Proc(context_.get()), 1);
  for (const SplDataBlock* block : {&context_->tmData, &context_->extTmData, &context_->jcids}) {
    EXPECT_EQ(block->data, nullptr);
    EXPECT_EQ(block->size, 0u);
  }
  EXPECT_EQ(context_->spoolTmpFileName, nullptr);
  EXPECT_EQ(GetFileAttributesW(spoolFile), INVALID_FILE_ATTRIBUTES) << "the spool file is deleted";
}

}  // namespace
