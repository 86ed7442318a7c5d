/*
 * Implements the Win32 global, local and heap memory calls on top of malloc, calloc, realloc and
 * free. Global and local calls share one set of functions and one table keyed by block address,
 * while each heap keeps its own table of blocks and a running total. A handle or pointer from a
 * caller is looked up in these tables before it is used, so an unknown one gives an error instead
 * of reaching free or realloc. One mutex guards the tables, the failure countdown and the
 * largest-request record; the exported calls and test hooks take it, and the small helpers expect
 * it held.
 */
#include "platform/win/memory.h"

#include "platform/win/facts.h"
#include "platform/win/system.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kvt::win {
namespace {

// A global or local block. A moveable block's handle is a cell that holds its address.
struct GlobalBlock {
  // The size last asked for, so a zero-size block reports 0 although one byte backs it.
  SIZE_T size;
  bool moveable;
  void** handleCell;  // null for fixed blocks
  // Counted for moveable blocks only; while it is above zero the block cannot grow, since growing
  // may move it.
  UINT locks;
};

// A heap handle is the address of one of these objects, valid while that address is in Heaps().
struct Heap {
  explicit Heap(SIZE_T limit) : maximum(limit) {}
  SIZE_T maximum;  // 0: growable
  // Sum of the sizes recorded in blocks; every change to that table must adjust it, or the limit
  // check drifts.
  SIZE_T used = 0;
  std::unordered_map<void*, SIZE_T> blocks;
};

// Not recursive: code that holds it must not call an exported function of this file that locks it
// again.
std::mutex g_lock;
// Never destroyed: modules may call in while the process exits.
std::unordered_map<void*, GlobalBlock>& Globals() {
  static auto* value = new std::unordered_map<void*, GlobalBlock>;
  return *value;
}
// Maps each handle cell to its block's address. The cell holds the same address, so both must
// change together when a block moves.
std::unordered_map<void**, void*>& MoveableHandles() {
  static auto* value = new std::unordered_map<void**, void*>;
  return *value;
}
std::unordered_set<Heap*>& Heaps() {
  static auto* value = new std::unordered_set<Heap*>;
  return *value;
}
uint64_t g_failAt = 0;  // counts down; the allocation that reaches 1 fails
SIZE_T g_largestAsked = 0;  // the largest block asked for since the last reset or look

// Created on first use and entered in Heaps(), so the first call changes shared state and needs
// g_lock.
Heap* ProcessHeap() {
  static Heap* heap = [] {
    Heap* h = new Heap(0);
    Heaps().insert(h);
    return h;
  }();
  return heap;
}

// Remembers the size of a block asked for, granted or not. Under g_lock.
void NoteAsked(SIZE_T bytes) {
  if (bytes > g_largestAsked) g_largestAsked = bytes;
}

// Counts one allocation against the injected fault; true when this one must fail. Under g_lock.
bool InjectedFailure() {
  if (g_failAt == 0) return false;
  // With g_failAt at 3, two calls pass (3 to 2, 2 to 1) and the third reaches 0 and fails. Zero
  // then means disarmed, so later allocations succeed.
  if (--g_failAt != 0) return false;
  return true;
}

// No block of a 32-bit process reaches 2 GiB; larger requests (often a bad length read from input)
// fail as they would there, instead of reaching the host allocator.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;

// Allocates at least one byte so that a zero-size block still has a distinct address.
void* RawAlloc(SIZE_T bytes, bool zero) {
  if (bytes > kLargestBlock) return nullptr;
  void* p = zero ? std::calloc(bytes == 0 ? 1 : bytes, 1) : std::malloc(bytes == 0 ? 1 : bytes);
  return p;
}

// The address of a block given its handle or its address; null, with ERROR_INVALID_HANDLE set, when
// it names none. Under g_lock.
void* Resolve(HGLOBAL memory) {
  if (memory != nullptr) {
    // The value is only compared as a key, not dereferenced, so a stale or made-up handle can be
    // looked up. A moveable block is also found by its plain address, through the second table.
    auto cell = MoveableHandles().find(static_cast<void**>(memory));
    if (cell != MoveableHandles().end()) return cell->second;
    if (Globals().count(memory) != 0) return memory;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

HGLOBAL HandleOf(void* address, const GlobalBlock& block) {
  return block.moveable ? static_cast<HGLOBAL>(block.handleCell) : address;
}

HGLOBAL DoGlobalAlloc(UINT flags, SIZE_T bytes) {
  std::lock_guard<std::mutex> guard(g_lock);
  NoteAsked(bytes);
  // The countdown runs before the size check, so a request above kLargestBlock also uses up one
  // step.
  void* p = InjectedFailure() ? nullptr : RawAlloc(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (p == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  GlobalBlock block{bytes, (flags & GMEM_MOVEABLE) != 0, nullptr, 0};
  if (block.moveable) {
    block.handleCell = new void*(p);
    MoveableHandles()[block.handleCell] = p;
  }
  Globals()[p] = block;
  return HandleOf(p, block);
}

// Shrinking only rewrites the recorded size and keeps the address; growing goes through realloc
// and moves the table entry to the new address. On failure the old block stays valid under its old
// handle.
HGLOBAL DoGlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> guard(g_lock);
  NoteAsked(bytes);
  void* address = Resolve(memory);
  if (address == nullptr) return nullptr;
  GlobalBlock& block = Globals()[address];
  if (flags & GMEM_MODIFY) {
    return memory;  // only the flags would change; the stand-in keeps none that matter
  }
  // A moveable block may move while it is unlocked, because callers hold its handle and not its
  // address. A fixed block's handle is its address, so the caller must accept a new one by passing
  // GMEM_MOVEABLE.
  bool mayMove = block.moveable ? block.locks == 0 : (flags & GMEM_MOVEABLE) != 0;
  if (bytes <= block.size) {
    block.size = bytes;
    return memory;
  }
  if (!mayMove || bytes > kLargestBlock || InjectedFailure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A copy, because erasing the entry leaves the reference block dangling.
  GlobalBlock moved = block;
  Globals().erase(address);  // before realloc: the old address must not be used afterwards
  void* grown = std::realloc(address, bytes);
  if (grown == nullptr) {
    Globals()[address] = moved;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Clears only the added tail: growing from 10 to 16 bytes zeroes bytes 10 to 15.
  if (flags & GMEM_ZEROINIT) std::memset(static_cast<char*>(grown) + moved.size, 0, bytes - moved.size);
  moved.size = bytes;
  Globals()[grown] = moved;
  // The cell itself stays where it is, so the caller's handle remains the same although the data
  // moved.
  if (moved.moveable) {
    *moved.handleCell = grown;
    MoveableHandles()[moved.handleCell] = grown;
  }
  return HandleOf(grown, moved);
}

HGLOBAL DoGlobalFree(HGLOBAL memory) {
  if (memory == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  void* address = Resolve(memory);
  if (address == nullptr) return memory;
  // Copied before the erase, since the handle cell is still needed afterwards. The lock count is
  // not consulted: a locked block is freed too.
  GlobalBlock block = Globals()[address];
  Globals().erase(address);
  if (block.moveable) {
    MoveableHandles().erase(block.handleCell);
    delete block.handleCell;
  }
  std::free(address);
  return nullptr;
}

SIZE_T DoGlobalSize(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  void* address = Resolve(memory);
  if (address == nullptr) return 0;
  return Globals()[address].size;
}

LPVOID DoGlobalLock(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  void* address = Resolve(memory);
  if (address == nullptr) return nullptr;
  GlobalBlock& block = Globals()[address];
  if (block.moveable) ++block.locks;
  return address;
}

BOOL DoGlobalUnlock(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  void* address = Resolve(memory);
  if (address == nullptr) return FALSE;
  GlobalBlock& block = Globals()[address];
  // Fixed blocks carry no lock count, so unlocking one ends here as well.
  if (!block.moveable || block.locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --block.locks;
  if (block.locks == 0) {
    SetLastError(NO_ERROR);
    return FALSE;  // FALSE with NO_ERROR: the block is now unlocked
  }
  return TRUE;
}

// Compares the handle with the known heaps without dereferencing it; null for an unknown or
// destroyed heap. Under g_lock.
Heap* FindHeap(HANDLE heap) {
  Heap* h = static_cast<Heap*>(heap);
  return Heaps().count(h) != 0 ? h : nullptr;
}

}  // namespace

// Disarms the countdown and forgets the largest request; live blocks and heaps are left alone.
void ResetMemoryFaults() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_failAt = 0;
  g_largestAsked = 0;
}

}  // namespace kvt::win

namespace kvt::test {

size_t LiveGlobalBlocks() {
  std::lock_guard<std::mutex> guard(kvt::win::g_lock);
  return kvt::win::Globals().size();
}

size_t LiveHeapBlocks(HANDLE heap) {
  std::lock_guard<std::mutex> guard(kvt::win::g_lock);
  kvt::win::Heap* h = kvt::win::FindHeap(heap);
  return h == nullptr ? 0 : h->blocks.size();
}

// Passing 1 fails the next counted allocation and 0 disarms. Global, local and heap requests share
// the countdown; shrinking a block does not advance it.
void FailAllocationAt(uint64_t n) {
  std::lock_guard<std::mutex> guard(kvt::win::g_lock);
  kvt::win::g_failAt = n;
}

size_t TakeLargestBlockAskedFor() {
  std::lock_guard<std::mutex> guard(kvt::win::g_lock);
  // Reading also resets, so the next look covers only requests made after this one.
  return std::exchange(kvt::win::g_largestAsked, 0);
}

}  // namespace kvt::test

using namespace kvt::win;

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) { return DoGlobalAlloc(flags, bytes); }
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) { return DoGlobalReAlloc(memory, bytes, flags); }
HGLOBAL WINAPI GlobalFree(HGLOBAL memory) { return DoGlobalFree(memory); }
SIZE_T WINAPI GlobalSize(HGLOBAL memory) { return DoGlobalSize(memory); }
LPVOID WINAPI GlobalLock(HGLOBAL memory) { return DoGlobalLock(memory); }
BOOL WINAPI GlobalUnlock(HGLOBAL memory) { return DoGlobalUnlock(memory); }

HGLOBAL WINAPI GlobalHandle(LPCVOID address) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Matches only the start address of a block; a pointer into its middle is not found.
  auto it = Globals().find(const_cast<void*>(address));
  if (it == Globals().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return HandleOf(it->first, it->second);
}

UINT WINAPI GlobalFlags(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  void* address = Resolve(memory);
  if (address == nullptr) return 0x8000;  // GMEM_INVALID_HANDLE
  return Globals()[address].locks & 0xFF;
}

// Local blocks live in the same table as global ones, so either family accepts the other's
// handles.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return DoGlobalAlloc(flags, bytes); }
HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) { return DoGlobalReAlloc(memory, bytes, flags); }
HLOCAL WINAPI LocalFree(HLOCAL memory) { return DoGlobalFree(memory); }
SIZE_T WINAPI LocalSize(HLOCAL memory) { return DoGlobalSize(memory); }
LPVOID WINAPI LocalLock(HLOCAL memory) { return DoGlobalLock(memory); }
BOOL WINAPI LocalUnlock(HLOCAL memory) { return DoGlobalUnlock(memory); }

HANDLE WINAPI HeapCreate(DWORD /*options*/, SIZE_T initialSize, SIZE_T maximumSize) {
  // initialSize is only checked against the limit; nothing is reserved for it.
  if (maximumSize != 0 && initialSize > maximumSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_lock);
  ProcessHeap();
  Heap* heap = new Heap(maximumSize);
  Heaps().insert(heap);
  return heap;
}

BOOL WINAPI HeapDestroy(HANDLE heap) {
  std::lock_guard<std::mutex> guard(g_lock);
  Heap* h = FindHeap(heap);
  // The process heap is shared by the whole process and cannot be destroyed.
  if (h == nullptr || h == ProcessHeap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (auto& [address, size] : h->blocks) std::free(address);
  Heaps().erase(h);
  delete h;
  return TRUE;
}

HANDLE WINAPI GetProcessHeap() {
  std::lock_guard<std::mutex> guard(g_lock);
  return ProcessHeap();
}

LPVOID WINAPI HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Recorded before the heap is checked, so a request on a bad handle still counts as asked for.
  NoteAsked(bytes);
  Heap* h = FindHeap(heap);
  if (h == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // With a maximum of 100 and 60 used, 40 more bytes fit and 41 fail. A request over the limit
  // does not advance the failure countdown.
  bool overLimit = h->maximum != 0 && h->used + bytes > h->maximum;
  void* p = (overLimit || InjectedFailure()) ? nullptr : RawAlloc(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
  if (p == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  h->blocks[p] = bytes;
  h->used += bytes;
  return p;
}

LPVOID WINAPI HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes) {
  std::lock_guard<std::mutex> guard(g_lock);
  NoteAsked(bytes);
  Heap* h = FindHeap(heap);
  // The empty iterator only fills the variable when there is no heap; the next test checks h first
  // and so does not compare it.
  auto it = h == nullptr ? decltype(h->blocks)::iterator{} : h->blocks.find(memory);
  if (h == nullptr || it == h->blocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SIZE_T old = it->second;
  if (bytes <= old) {
    // Shrinking from 100 to 30 gives 70 bytes back to the limit, while the block keeps its
    // address.
    h->used -= old - bytes;
    it->second = bytes;
    return memory;
  }
  // Only the growth is charged: with a maximum of 100 and 80 used, growing a block from 30 to 50
  // adds 20 and just fits.
  bool overLimit = h->maximum != 0 && h->used + (bytes - old) > h->maximum;
  if (overLimit || bytes > kLargestBlock || (flags & HEAP_REALLOC_IN_PLACE_ONLY) || InjectedFailure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  h->blocks.erase(it);  // before realloc: the old address must not be used afterwards
  void* grown = std::realloc(memory, bytes);
  if (grown == nullptr) {
    // A failed realloc leaves the old block intact, so its entry goes back; used has not been
    // changed yet.
    h->blocks[memory] = old;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & HEAP_ZERO_MEMORY) std::memset(static_cast<char*>(grown) + old, 0, bytes - old);
  h->blocks[grown] = bytes;
  h->used += bytes - old;
  return grown;
}

BOOL WINAPI HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID memory) {
  if (memory == nullptr) return TRUE;
  std::lock_guard<std::mutex> guard(g_lock);
  Heap* h = FindHeap(heap);
  auto it = h == nullptr ? decltype(h->blocks)::iterator{} : h->blocks.find(memory);
  if (h == nullptr || it == h->blocks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The size must be read before the erase, which invalidates the iterator.
  h->used -= it->second;
  h->blocks.erase(it);
  std::free(memory);
  return TRUE;
}

SIZE_T WINAPI HeapSize(HANDLE heap, DWORD /*flags*/, LPCVOID memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  Heap* h = FindHeap(heap);
  if (h == nullptr) return static_cast<SIZE_T>(-1);
  auto it = h->blocks.find(const_cast<void*>(memory));
  return it == h->blocks.end() ? static_cast<SIZE_T>(-1) : it->second;
}

}  // extern "C"
