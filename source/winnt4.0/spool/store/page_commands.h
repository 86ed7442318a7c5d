// The four page commands (start page, show page, end page, set coordinate): while a page is stored
// with their store-mask bit they become command blocks of the page store, else their device objects
// are written at once. Results: 0 or -1.
#pragma once

#include "winnt4.0/spool/store/page_storing.h"

// The arguments of a page start (FF ED), sizes already rounded to a tenth.
struct PageStartArgs {
  BYTE colorMode;
  BYTE tray;
  BYTE paper;
  float width;
  float length;
  DWORD direction;  // 1-4, 0 none
};

#pragma pack(push, 1)
// The parameter of a start-page block.
struct StartPageParam {
  BYTE colorMode;
  BYTE tray;
  BYTE paper;
  BYTE unused3;
  float width;
  float length;
  BYTE outputPaper[32];  // LayoutInfo bytes 36-67
  WORD pageTray;         // PageCtrl +130
  WORD unused46;
  DWORD colorModeArgument;  // PageCtrl +132
  DWORD direction;
};
#pragma pack(pop)
static_assert(sizeof(StartPageParam) == 56);
static_assert(offsetof(StartPageParam, outputPaper) == 12 && offsetof(StartPageParam, pageTray) == 44);
static_assert(offsetof(StartPageParam, colorModeArgument) == 48 && offsetof(StartPageParam, direction) == 52);

// The device objects, written at once.
int jobOutput_emit_startpage(SplJobContext* context, const PageStartArgs& args);
int jobOutput_emit_showpage(SplJobContext* context);
int jobOutput_emit_endpage(SplJobContext* context);
int jobOutput_emit_coordinate(SplJobContext* context, const KvtXform& transform);

int jobOutput_redirect_startpage(SplJobContext* context, const PageStartArgs& args);
int jobOutput_redirect_showpage(SplJobContext* context);
int jobOutput_redirect_endpage(SplJobContext* context);
// Only a set-coordinate block; the caller writes a coordinate that is not stored through the
// attribute cache. 1 when the coordinate was stored, 0 when it was not, -1 failure.
int jobOutput_redirect_setcoordinate(SplJobContext* context, const KvtXform& transform);
