// A bare PDEV whose stream the drawing code writes into, and the commands read back from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/engine_hooks.h"
#include "stream_reader.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::test {

// One command read back from the stream. The payload is a copy, and view() only points into it, so
// a view must not outlive its Command.
struct Command {
  std::string code;
  std::vector<uint8_t> payload;
  dump::PayloadView view() const { return dump::PayloadView(payload.data(), static_cast<uint32_t>(payload.size())); }
};

// Gives each test its own device and stream. Drawing code writes through pdev(), and the test then
// reads the result as whole commands with Written() or Codes().
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset clears the recorded output, so the read position of a new fixture, 0, matches an
    // empty record.
    engine::Reset();
    pdev_ = std::make_unique<render::Pdev>();
    pdev_->headSignature = pdev_->tailSignature = render::kPdevSignature;
    pdev_->stream.printer = Printer();
    pdev_->stream.resolution = 600;
    stream::psinitbuf(&pdev_->stream);
    stream::init_cgs(&pdev_->stream);
  }
  void TearDown() override { stream::init_cgs(&pdev_->stream); }

  // An invented value that only identifies the record of this printer. It is not a pointer to
  // anything.
  static HANDLE Printer() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5157)); }
  render::Pdev* pdev() { return pdev_.get(); }
  stream::KvtStream* s() { return &pdev_->stream; }

  // Everything written since the last call.
  std::vector<Command> Written() {
    // Without the flush, short commands would still sit in the stream's buffer and be missing from
    // the record.
    stream::psflush(s());
    const std::vector<BYTE>& bytes = engine::RecordedOutput(Printer()).bytes;
    std::vector<dump::KvtIssue> issues;
    std::vector<Command> out;
    // Parsing starts where the last call ended, so a command must be complete when this runs.
    // Payloads are copied because later output may move the recorded bytes.
    for (const auto& c : dump::SplitStream(bytes.data() + read_, bytes.size() - read_, issues))
      out.push_back({dump::CodeText(c.code), std::vector<uint8_t>(c.payload, c.payload + c.length)});
    EXPECT_TRUE(issues.empty());
    read_ = bytes.size();
    return out;
  }
  // Reads through Written() and so uses the commands up: a test that needs payloads too must call
  // Written() instead, not afterwards.
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const Command& c : Written()) codes.push_back(c.code);
    return codes;
  }

 private:
  std::unique_ptr<render::Pdev> pdev_;
  size_t read_ = 0;
};

// Path coordinates are 28.4 fixed point, sixteen units to a pixel, so x = 30 becomes 480.
inline POINTFIX Px(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// A closed polygon path in whole pixels.
inline engine::Owned<PATHOBJ> Polygon(std::initializer_list<POINTL> points) {
  engine::Owned<PATHOBJ> path(EngCreatePath());
  // The first point is read without a check, so the list must not be empty.
  auto it = points.begin();
  PATHOBJ_bMoveTo(path.get(), Px(it->x, it->y));
  for (++it; it != points.end(); ++it) {
    const POINTFIX p = Px(it->x, it->y);
    PATHOBJ_bPolyLineTo(path.get(), &p, 1);
  }
  PATHOBJ_bCloseFigure(path.get());
  return path;
}

inline engine::Owned<PATHOBJ> Rect(LONG l, LONG t, LONG r, LONG b) { return Polygon({{l, t}, {r, t}, {r, b}, {l, b}}); }

}  // namespace kvt::test
