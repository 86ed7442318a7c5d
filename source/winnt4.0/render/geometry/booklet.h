// Booklet geometry: which logical page lands on each half of each sheet surface, how a long booklet
// is cut into partitions of at most a given number of sheets, and the turns of a booklet half.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace kvt::render {

constexpr LONG kBlankHalf = -100;

struct BookletPartition {
  WORD first;
  WORD last;
};

// 1 when the partition that began at `first` is complete with page `current`, else 2.
int booklet_checkSession(LONG first, LONG current, LONG sheets, BOOL cover);
// The partition count when list is null, else 0 with the list filled (from its end when reversed).
// A sheet count of 0 keeps the whole booklet in one partition.
int booklet_getBookletPartitionList(LONG pages, BOOL reverse, LONG sheets, BookletPartition* list);
LONG booklet_getNumOfPaperSurfaces(LONG first, LONG last, BOOL cover);
// The logical page of one half of a surface, or kBlankHalf.
LONG booklet_getLogicalPage(LONG first, LONG last, LONG surface, LONG face, LONG half, BOOL upper, BOOL cover);

// matrix x (0, 1, -1, 0, height, 0) and matrix x (-1, 0, 0, -1, width, height).
void _rotateLandToPort(float out[6], const float matrix[6], float height);
void _rotatePaper180(float out[6], const float matrix[6], float width, float height);

}  // namespace kvt::render
