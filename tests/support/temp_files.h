// A sandbox where the driver cannot make a temporary file: its temporary folder is a file, and the
// kind's fixed fallback name is held by another file.
#pragma once

#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

namespace kvt::test {

inline void NoTempFileCanBeMade(LPCWSTR fallback) {
  for (LPCWSTR held : {u"C:\\no-temp-folder", fallback}) {
    HANDLE file = CreateFileW(held, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  SetFolder(Folder::kTemp, u"C:\\no-temp-folder");
}

}  // namespace kvt::test
