// Plays small text jobs through the job player (on its sandbox printer of the colour model, whose
// glyph memory the driver sees) and reads the stream's commands back.
#pragma once

#include <string>
#include <vector>

#include "job_player.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {

class TextJobTest : public SandboxTest {
 protected:
  // Plays the script; the test fails when the player does.
  std::vector<uint8_t> Play(const std::string& script);

 public:
  static std::vector<std::string> Codes(const std::vector<uint8_t>& stream);
  static size_t Count(const std::vector<std::string>& codes, const char* code);
};

}  // namespace kvt::test
