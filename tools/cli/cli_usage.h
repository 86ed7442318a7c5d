// The answers every command-line tool gives alike: --help prints the usage on standard output and
// succeeds; a bad argument prints it on standard error and exits with 2.
#pragma once

namespace kvt::cli {

constexpr int kExitUsage = 2;

// True when an argument is "--help".
bool AsksForHelp(int argc, char** argv);

// Prints the usage text (standard output for a help request, else standard error) and answers the
// exit status: 0 for help, kExitUsage otherwise.
int Usage(const char* text, bool help = false);

}  // namespace kvt::cli
