// Body text through DrvTextOut: 20 pages of 50,000 glyphs each, as TrueType glyphs downloaded into
// the device's glyph memory, and as resident-font strings.
#include <benchmark/benchmark.h>

#include <string>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"

namespace {

using namespace kvt::print;

// Builds a job script once and plays it through PlayJob in each iteration, timing the whole play.
// The two registered benchmarks differ only in a flag that picks two settings values, so their
// drawing operations are identical and their times and stream sizes can be compared directly. The
// engine is reset before each play, within the timed part.
constexpr int kPages = 20;
constexpr int kLinesPerPage = 50;
constexpr size_t kGlyphsPerLine = 1000;

// Starts at word seed % 12 and cuts the last word so that the line has exactly kGlyphsPerLine
// characters, which the glyph counter relies on. Seed 3 begins with "show ".
std::u16string BodyLine(int seed) {
  static const char16_t* kWords[] = {u"the ", u"quarterly ", u"figures ", u"show ", u"steady ", u"growth, ",
                                     u"while ", u"costs ", u"fell ", u"by ", u"nine ", u"percent. "};
  std::u16string line;
  for (int i = seed; line.size() < kGlyphsPerLine; ++i) line += kWords[i % 12];
  line.resize(kGlyphsPerLine);
  return line;
}

JobScript BodyText(bool residentFonts) {
  JobScript job;
  job.settings.push_back({0x0011, false, residentFonts ? 3 : 1, u""});
  job.settings.push_back({0x0124, false, residentFonts ? 0 : 1, u""});
  for (int p = 0; p < kPages; ++p) {
    job.pages.emplace_back();
    for (int l = 0; l < kLinesPerPage; ++l) {
      DrawOp op{};
      op.kind = DrawKind::Text;
      op.v[0] = 100;
      op.v[1] = 100 + 130 * l;
      op.text = BodyLine(p + l);
      op.font.face = u"Liberation Serif";
      op.font.height = 42;  // 5 points at 600 dpi
      job.pages.back().push_back(op);
    }
  }
  return job;
}

void PlayBody(benchmark::State& state, bool residentFonts) {
  const JobScript job = BodyText(residentFonts);
  size_t bytes = 0;
  for (auto _ : state) {
    kvt::engine::Reset();
    const PlayResult r = PlayJob(job);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    bytes = r.stream.size();
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  // Glyphs of one job, 20 * 50 * 1000 = 1,000,000, whatever the iteration count.
  state.counters["glyphs"] = static_cast<double>(kPages * kLinesPerPage * kGlyphsPerLine);
}

void BM_BodyTextDownloadedGlyphs(benchmark::State& state) { PlayBody(state, false); }
void BM_BodyTextResidentFonts(benchmark::State& state) { PlayBody(state, true); }

}  // namespace

BENCHMARK(BM_BodyTextDownloadedGlyphs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BodyTextResidentFonts)->Unit(benchmark::kMillisecond)->Iterations(2);
