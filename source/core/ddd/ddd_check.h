// The structure of an opened pair checked whole, so that a cut or damaged model is refused when it is
// opened, with what is wrong in words, instead of failing later half-read: the header's version text,
// the printer information, the category table, every category index and every record must lie inside
// their files and read whole.
#pragma once

#include <string>

#include "core/ddd/ddd_file.h"

// What is wrong with a header image of `size` bytes, or "" when it is sound.
std::string dddHeaderProblem(const BYTE* image, DWORD size);

// DDD_OK for a sound pair; otherwise the reader's result and *problem saying which part is damaged
// and where ("the papers index at offset 5100 claims 40 entries, which pass the end of the file").
WORD ddd_CheckPair(DddOpenFile* main, DddOpenFile* linked, std::string* problem);
// The same for the open of a pair: a pair whose images this process has already found sound is not
// read whole again (a model is opened many times; reading every record costs more than the open).
WORD dddCheckPairOnce(DddOpenFile* main, DddOpenFile* linked, std::string* problem);
