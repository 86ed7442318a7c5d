// A module loaded by the module tests: it counts its attaches and detaches, and refuses to attach
// while KVT_TESTMOD_REFUSE is set.
#include "platform/win/types.h"

#include <cstdlib>

extern "C" {

int kvt_testmod_attaches = 0;
int kvt_testmod_detaches = 0;

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == 1) {
    if (std::getenv("KVT_TESTMOD_REFUSE") != nullptr) return FALSE;
    ++kvt_testmod_attaches;
  }
  if (reason == 0) ++kvt_testmod_detaches;
  return TRUE;
}

int TestAdd(int a, int b) { return a + b; }

int kvt_ordinal_7() { return 7; }

}  // extern "C"
