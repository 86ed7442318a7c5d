// The stream checker: every command's payload, then a walk through the job states.
#include "stream_check.h"

#include <string>

#include "payload_check.h"

namespace kvt::dump {
namespace {

using namespace kvt::stream;

// Commands that open and close a bracket; a bracket may not nest in itself.
struct Bracket {
  uint16_t open;
  uint16_t close;
  // Used in the messages, both for wrong pairing and for a bracket left open.
  const char* name;
};
// The physical page has to stay last: Step looks at the last flag to learn whether a page is open.
// Other entries may be added before it, and the flag array grows with the table.
constexpr Bracket kBrackets[] = {
    {KvtBeginStamp, KvtEndStamp, "stamp drawing"},
    {KvtLinkImageStart, KvtLinkImageEnd, "linked image run"},
    {KvtChangeSpoolFormRegister, KvtStopSpoolFormRegister, "form-registration output"},
    {KvtChangeSpoolTmpFile, KvtStopSpoolTmpFile, "temporary-file output"},
    {KvtStartPage, KvtEndPage, "physical page"},
};
constexpr size_t kBracketCount = std::size(kBrackets);

// A code without command information does not count as drawing.
bool IsDrawing(const KvtCommandInfo* info) {
  return info != nullptr && (info->family == KvtFamily::State || info->family == KvtFamily::Path ||
                             info->family == KvtFamily::Shape || info->family == KvtFamily::Text);
}

// Follows the job's state through one pass: Step takes the commands in stream order, then End is
// called once. For a piece of a job, rules that depend on what came before or comes after are
// relaxed. Problems are appended to the caller's list, held by reference, so that list must
// outlive the walk.
class JobWalk {
 public:
  JobWalk(KvtCheckScope scope, std::vector<KvtIssue>& issues) : whole_(scope == KvtCheckScope::WholeJob), issues_(issues) {
    if (!whole_) {
      // A piece may start in the middle of a job, so it counts as enabled and started from the
      // outset.
      enabled_ = started_ = true;
      storing_ = State::Unknown;
    }
  }

  void Step(const KvtParsedCommand& c) {
    // Set before anything else, because Issue stamps its messages with this offset.
    at_ = c.offset;
    const std::string name = CodeText(c.code);
    if (whole_ && first_ && c.code != KvtCtrlEnable) Issue(name + ": a job must begin with FF F6");
    first_ = false;
    if (c.code == KvtCtrlEnable) {
      if (enabled_ && whole_) Issue("FF F6 while the stream is already enabled");
      enabled_ = true;
      // Enabling a whole job again clears the started state, so FF DC is needed once more before
      // drawing.
      started_ = !whole_;
      return;
    }
    if (!enabled_) Issue(name + " after the stream was disabled");
    if (c.code == KvtCtrlDisable) {
      // Brackets are reported and cleared at the disable, so End does not name them a second time.
      CloseAll("FF F5");
      enabled_ = false;
      return;
    }
    if (c.code == KvtStartJob) started_ = true;
    if (whole_ && !started_ && (IsDrawing(c.info) || c.code == KvtJobStart || c.code == KvtStartPage))
      Issue(name + " before the job was started (FF DC)");
    if (whole_ && c.code == KvtShowPage && !open_[kBracketCount - 1]) Issue("FF EB outside a physical page");
    for (size_t i = 0; i < kBracketCount; ++i) Pair(i, c.code);
    Storing(c);
  }

  void End(size_t streamSize) {
    at_ = streamSize;
    // A piece may stop anywhere, so open brackets at its end are no problem.
    if (!whole_) return;
    if (enabled_) Issue("the stream ends without FF F5");
    CloseAll("the end of the stream");
  }

 private:
  void Issue(std::string message) { issues_.push_back({at_, std::move(message)}); }

  void Pair(size_t i, uint16_t code) {
    const Bracket& b = kBrackets[i];
    if (code == b.open) {
      if (open_[i]) Issue(CodeText(code) + ": " + b.name + " opened twice");
      // Brackets are flags, not counters: after a double opening, a single close ends the bracket.
      open_[i] = true;
    } else if (code == b.close) {
      // In a piece, the opening may lie before its first command.
      if (!open_[i] && whole_) Issue(CodeText(code) + ": " + b.name + " closed without being opened");
      open_[i] = false;
    }
  }

  void CloseAll(const char* where) {
    for (size_t i = 0; i < kBracketCount; ++i)
      if (open_[i]) Issue(std::string(kBrackets[i].name) + " still open at " + where);
    for (bool& o : open_) o = false;
  }

  // The page-storing states of the writer: 0, set up, storing a page.
  void Storing(const KvtParsedCommand& c) {
    if (storing_ == State::Unknown) {
      // A piece of a job: the storing state is learnt from its first storing command.
      if (c.code == KvtPageStoringStart) storing_ = State::Storing;
      if (c.code == KvtPageStoringStop || c.code == KvtPageStoringInit) storing_ = State::SetUp;
      if (c.code == KvtPageStoringDispose) storing_ = State::None;
      // The command that reveals the state is not judged itself; checking starts with the next
      // one. A stored page being output reveals nothing and leaves the state unknown.
      return;
    }
    // The regular path is None, SetUp, Storing, back to SetUp and finally None. The state moves on
    // even after a problem, so one slip is reported once: a second FF F1 in a row raises an issue,
    // but the FF F0 after it passes.
    switch (c.code) {
      case KvtPageStoringInit:
        if (!started_) Issue("FF F2 before the job was started");
        if (storing_ != State::None) Issue("FF F2 while storing is already set up");
        storing_ = State::SetUp;
        break;
      case KvtPageStoringStart:
        if (storing_ != State::SetUp) Issue("FF F1 without storing set up, or while a page is stored");
        storing_ = State::Storing;
        break;
      case KvtPageStoringStop:
        if (storing_ != State::Storing) Issue("FF F0 while no page is being stored");
        storing_ = State::SetUp;
        break;
      case KvtPageStoringDispose:
        if (storing_ != State::SetUp) Issue("00 EF while storing is not set up or a page is being stored");
        storing_ = State::None;
        break;
      case KvtOutputStoredPage:
        if (!started_) Issue("00 EE before the job was started");
        // Output is accepted both with storing set up and after it was disposed of.
        if (storing_ == State::Storing) Issue("00 EE while a page is being stored");
        break;
      default:
        break;
    }
  }

  enum class State { None, SetUp, Storing, Unknown };
  bool whole_;
  std::vector<KvtIssue>& issues_;
  size_t at_ = 0;
  bool first_ = true;
  bool enabled_ = false;
  bool started_ = false;
  bool open_[kBracketCount] = {};
  State storing_ = State::None;
};

}  // namespace

// Splits the stream, then judges the commands one by one. Problems from the splitting come first
// in the list; the others follow in command order, payload before job state.
std::vector<KvtIssue> CheckStream(const uint8_t* data, size_t size, KvtCheckScope scope) {
  std::vector<KvtIssue> issues;
  const std::vector<KvtParsedCommand> commands = SplitStream(data, size, issues);
  JobWalk walk(scope, issues);
  for (const KvtParsedCommand& c : commands) {
    if (const std::string problem = CheckPayload(c); !problem.empty())
      issues.push_back({c.offset, CodeText(c.code) + ": " + problem});
    if (c.info != nullptr && c.info->kind == KvtLengthKind::ReaderOnly)
      issues.push_back({c.offset, CodeText(c.code) + ": a code kvtrender never writes"});
    // A command with a bad payload still takes part in the walk, which uses its code, its offset
    // and its command information but not its payload.
    walk.Step(c);
  }
  walk.End(size);
  return issues;
}

}  // namespace kvt::dump
