// Whole-file reads and atomic replacement of host files, for the stores the platform keeps in the
// sandbox root (the registry, profile files).
#pragma once

#include <string>

namespace kvt::hostfile {

// The whole content of a file; false when it cannot be read.
bool ReadAll(const std::string& path, std::string& bytes);

// Writes a temporary file beside the target and renames it over the target, so that a reader sees
// the old content or the new, never a part. false (the target unchanged) when that fails.
bool ReplaceAtomically(const std::string& path, const std::string& bytes);

}  // namespace kvt::hostfile
