// The canonical JSON of a device-description pair, in the notation of the model source, so that a
// dump compiles back to the same files.
#pragma once

#include <string>

#include "core/ddd/ddd_file.h"
#include "json.h"

namespace ddddump {

// Reads every record of every category (full records). On a reader failure answers its result and
// *what names the record.
WORD dumpModel(DddOpenFile* main, DddOpenFile* linked, const std::string& fileName, Json* out, std::string* what);

// Opens a pair from host paths (the tools work on host files) and dumps it.
WORD dumpModelFile(const std::string& hostPath, std::string* json, std::string* what);

// Loads a host file for ddd_OpenFileWith.
WORD hostLoader(LPCWSTR path, BYTE** bytes, DWORD* size);

}  // namespace ddddump
