// The attribute cache: a state object equal to the last one of its kind written on the page is
// dropped, so the device output carries each state change once.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"

inline constexpr int kAttrNone = 18;           // not an attribute: always written
inline constexpr int kAttrOtherColor = 19;     // colour or pattern with an odd target
inline constexpr int kAttrOtherBackColor = 20;

// Writes the object through its emitter unless the cache drops it; frees or keeps the object.
// The emitter's result, 1 when dropped, 0 on failure.
BOOL CGSPutObject(SplJobContext* context, KvtObject* object);
int GetAttrID(const KvtObject* object);
bool IsSameAttr(const KvtObject* cached, const KvtObject* object);
// Empties the slots and forgets the page's palette and raster operation (page start).
BOOL cgs_init_atPage(SplJobContext* context);
// Empties the slots only (a stored page ends).
BOOL cgs_dispose_atPage(SplJobContext* context);
