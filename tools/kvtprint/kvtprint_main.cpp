// kvtprint: plays a job script through kvtrender and writes the KVT stream it makes to a file; the
// stream is checked as kvtdump checks it. Usage: kvtprint <job script> <output file>
#include <fstream>
#include <iostream>
#include <sstream>

#include "job_player.h"
#include "job_script.h"
#include "stream_check.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kvtprint <job script> <output file>\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kvtprint: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  kvt::print::JobScript job;
  std::string error;
  if (!kvt::print::ParseJobScript(text.str(), &job, &error)) {
    std::cerr << "kvtprint: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  const kvt::print::PlayResult result = kvt::print::PlayJob(job);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(result.stream.data()), static_cast<std::streamsize>(result.stream.size()));
  if (!out) {
    std::cerr << "kvtprint: cannot write " << argv[2] << "\n";
    return 1;
  }
  if (!result.ok) {
    std::cerr << "kvtprint: " << result.error << "\n";
    return 2;
  }
  const auto issues = kvt::dump::CheckStream(result.stream.data(), result.stream.size(), kvt::dump::KvtCheckScope::WholeJob);
  for (const auto& issue : issues) std::cerr << "kvtprint: stream check at " << issue.offset << ": " << issue.message << "\n";
  std::cout << argv[2] << ": " << result.stream.size() << " bytes, " << job.pages.size() << " pages\n";
  return issues.empty() ? 0 : 3;
}
