// The outside accounting component (CJobOwnerTool) as this system calls it: it is told the fields to
// ask for, then prompts the user and answers "name=value" entries. Texts are ANSI.
#pragma once

#include "platform/user/com.h"
#include "platform/user/window.h"

struct IDrvJobOwnerTool : IUnknown {
  // Slots four and five of the interface; the driver does not call them.
  virtual HRESULT Reserved4() = 0;
  virtual HRESULT Reserved5() = 0;
  // Defines one field: its name and a NUL-separated list {allowed characters, label, hint} ended by
  // an empty entry.
  virtual HRESULT DefineField(const char* fieldName, const char* fieldList) = 0;
  // Prompts for the fields named in the NUL-separated list; answers one "name=value" entry per
  // field, NUL-separated, in answer (size bytes).
  virtual HRESULT Prompt(HWND owner, const char* nameList, char* answer, DWORD size) = 0;

 protected:
  ~IDrvJobOwnerTool() = default;
};
