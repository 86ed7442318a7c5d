// Output that the printer refuses ends the job and its parser thread; an abort while the spooler's
// writer waits releases that writer. Every wait here is bounded so a deadlock fails the test.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>

#include "platform/spool/spl_host.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_test_printer.h"

namespace kvt::test {
namespace {

using kvt::spool::SplHost;
using namespace std::chrono_literals;

// Waits for a task; a task that hangs fails the whole run instead of hanging CI.
template <typename T>
T WaitOrDie(std::future<T>& task, const char* what) {
  if (task.wait_for(20s) != std::future_status::ready) {
    ADD_FAILURE() << what << " did not return: deadlock";
    std::_Exit(1);
  }
  return task.get();
}

// A page with paths big enough to go past the spool buffer and past the driver's gathering of small
// writes, then a trailing marker.
std::vector<uint8_t> BigPageStream() {
  std::vector<uint8_t> page{2, 1, 3};
  page.resize(15, 0);
  KvtStream stream;
  stream.OpenJob().Command(0xFF, 0xED, page);
  for (int i = 0; i < 24; ++i) stream.Command('B', 'P', LineToPayload(1000));
  return stream.Command('F', 'C').CloseJob().bytes();
}

class SplWriteFailureTest : public SplPrinterTest {};

TEST_F(SplWriteFailureTest, ARefusedOrShortWriteEndsTheJob) {
  SplHost host;
  ASSERT_TRUE(host.Loaded());
  const auto stream = BigPageStream();
  for (bool shortWrite : {false, true}) {
    SCOPED_TRACE(shortWrite ? "short write" : "failed write");
    kvt::spool::FailJobWriteAtByte(kSplPrinter, 100, shortWrite);
    auto task = std::async(std::launch::async, [&] { return host.Print(kSplPrinter, stream, 4096); });
    const auto outcome = WaitOrDie(task, "the job");
    ASSERT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.allWritesOk);
    EXPECT_LT(outcome.writeCalls, (stream.size() + 4095) / 4096) << "the spooler stops feeding at the failure";
    // The first buffer that went out was refused, and nothing was tried after it.
    EXPECT_EQ(outcome.writeSizes.size(), 1u);
    EXPECT_EQ(outcome.output.size(), 100u);
  }
}

// Holds the driver's first WritePrinter until released.
class WriteGate {
 public:
  void Enter() {
    std::unique_lock<std::mutex> lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, 20s, [this] { return released_; });
  }
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 20s, [this] { return entered_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

TEST_F(SplWriteFailureTest, AbortWhileTheWriterWaitsReleasesIt) {
  SplHost host;
  ASSERT_TRUE(host.Loaded());
  const auto& driver = host.Driver();
  HANDLE job = host.StartJob(kSplPrinter, u"aborted");
  ASSERT_NE(job, nullptr);
  WriteGate gate;
  kvt::spool::SetWritePrinterGate([&gate](DWORD) { gate.Enter(); });

  auto stream = BigPageStream();
  auto writer = std::async(std::launch::async, [&] {
    DWORD written = 0;
    return driver.writePrinter(job, stream.data(), static_cast<DWORD>(stream.size()), &written);
  });
  ASSERT_TRUE(gate.WaitEntered()) << "the parser reached the printer while holding the writer's buffer";
  auto abort = std::async(std::launch::async, [&] {
    driver.abort(job);
    return true;
  });
  EXPECT_EQ(abort.wait_for(200ms), std::future_status::timeout) << "abort waits for the parser to stop";
  gate.Release();
  EXPECT_TRUE(WaitOrDie(abort, "DrvSplAbort"));
  EXPECT_FALSE(WaitOrDie(writer, "DrvSplWritePrinter"));
  kvt::spool::SetWritePrinterGate(nullptr);
  auto close = std::async(std::launch::async, [&] {
    host.FinishJob(job, true);
    return true;
  });
  EXPECT_TRUE(WaitOrDie(close, "DrvSplClose"));
}

}  // namespace
}  // namespace kvt::test
