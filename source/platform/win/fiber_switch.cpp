#include "platform/win/fiber_switch.h"

#if defined(KVT_FIBER_OWN_SWITCH)

#include <cstdint>
#include <cstring>

// A suspended stack, from its saved stack pointer up: MXCSR (4 bytes) and the x87 control word
// (2 bytes) in one 8-byte slot, then r15, r14, r13, r12, rbx, rbp, and the address to resume at.
asm(R"(
  .text
  .globl kvt_SwitchStack
  .hidden kvt_SwitchStack
  .type kvt_SwitchStack, @function
  .p2align 4
kvt_SwitchStack:
  .cfi_startproc
  pushq %rbp
  pushq %rbx
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $8, %rsp
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  addq $8, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  popq %rbx
  popq %rbp
  ret
  .cfi_endproc
  .size kvt_SwitchStack, .-kvt_SwitchStack

  .globl kvt_EnterStack
  .hidden kvt_EnterStack
  .type kvt_EnterStack, @function
  .p2align 4
kvt_EnterStack:
  .cfi_startproc
  .cfi_undefined rip
  movq %r12, %rdi
  callq *%r13
  ud2
  .cfi_endproc
  .size kvt_EnterStack, .-kvt_EnterStack
)");

extern "C" __attribute__((visibility("hidden"))) void kvt_EnterStack();

namespace kvt::win {
namespace {

// The saved frame kvt_SwitchStack pops, lowest address first.
struct SavedFrame {
  uint32_t mxcsr;
  uint16_t x87Control;
  uint16_t unused;
  uint64_t r15, r14, r13, r12, rbx, rbp;
  uint64_t resumeAt;
};
static_assert(sizeof(SavedFrame) == 64);
static_assert(offsetof(SavedFrame, r15) == 8 && offsetof(SavedFrame, resumeAt) == 56);

}  // namespace

SuspendedStack PrepareStack(void* low, size_t size, void (*entry)(void*), void* argument) {
  // kvt_EnterStack is reached by a return, so its stack pointer is 16-byte aligned as a call needs;
  // one spare slot above stays zero, the end of the chain of frames for a debugger.
  auto top = (reinterpret_cast<uintptr_t>(low) + size) & ~uintptr_t{15};
  top -= 16;
  std::memset(reinterpret_cast<void*>(top), 0, 16);
  auto* frame = reinterpret_cast<SavedFrame*>(top - sizeof(SavedFrame));
  SavedFrame fresh{};
  asm volatile("stmxcsr %0" : "=m"(fresh.mxcsr));
  asm volatile("fnstcw %0" : "=m"(fresh.x87Control));
  fresh.r12 = reinterpret_cast<uint64_t>(argument);
  fresh.r13 = reinterpret_cast<uint64_t>(entry);
  fresh.resumeAt = reinterpret_cast<uint64_t>(&kvt_EnterStack);
  std::memcpy(frame, &fresh, sizeof fresh);
  return frame;
}

}  // namespace kvt::win

#endif
