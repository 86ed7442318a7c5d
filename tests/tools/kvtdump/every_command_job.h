// A whole job that holds every command kvtrender writes, made with the stream writers.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace kvt::test {

// Password written into the devmode's box-password item, for the masking test.
inline constexpr char16_t kJobPassword[] = u"pw12";

std::vector<BYTE> EveryCommandJob();

}  // namespace kvt::test
