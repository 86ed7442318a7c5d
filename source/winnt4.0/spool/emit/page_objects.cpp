/*
 * Sends the page direction as a 14-byte object: two code bytes, then six 16-bit matrix values
 * looked up by direction, high byte first.
 */
#include "winnt4.0/spool/emit/page_objects.h"

#include "winnt4.0/spool/emit/out_object.h"

namespace {

constexpr int16_t kDirections[4][6] = {
    {1, 0, 0, -1, 0, 0},
    {-1, 0, 0, 1, 0, 0},
    {0, 1, 1, 0, 0, 0},
    {0, -1, -1, 0, 0, 0},
};

}  // namespace

bool PaperDirectionMatrix(DWORD direction, int16_t (&matrix)[6]) {
  if (direction < 1 || direction > 4) return false;
  for (int i = 0; i < 6; ++i) matrix[i] = kDirections[direction - 1][i];
  return true;
}

int parser_OutPaperDirection(SplJobContext* context, DWORD direction) {
  int16_t matrix[6];
  if (!PaperDirectionMatrix(direction, matrix)) return -1;
  BYTE object[14] = {'A', 'A'};
  for (int i = 0; i < 6; ++i) {
    // The unsigned conversion keeps the two's complement bits, so -1 goes out as FF FF.
    const auto value = static_cast<uint16_t>(matrix[i]);
    object[2 + 2 * i] = static_cast<BYTE>(value >> 8);
    object[3 + 2 * i] = static_cast<BYTE>(value);
  }
  return _PutData(context, object, sizeof(object)) ? 0 : -1;
}
