// MD5 message digest (RFC 1321): the printer identifier is the digest of a time and a printer name.
#pragma once

#include "platform/win/types.h"

struct md5_state_t {
  DWORD count[2];  // bits hashed, low word first
  DWORD abcd[4];
  BYTE buf[64];
};

void md5_init(md5_state_t* state);
void md5_append(md5_state_t* state, const BYTE* data, DWORD bytes);
void md5_finish(md5_state_t* state, BYTE digest[16]);
// Transforms one 64-byte block into the state.
void md5_process(md5_state_t* state, const BYTE block[64]);
