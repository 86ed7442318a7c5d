// The device-language objects: two code bytes, then the parameters most significant byte first,
// with no length and no padding. One writer walks the object's row of the payload rules.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"
#include "winnt4.0/spool/parse/object_rules.h"

// 1 when job output accepted the bytes, else 0.
BOOL _PutData(SplJobContext* context, const void* bytes, DWORD count);

// Writes the object as its device object; 0 as soon as a write fails.
BOOL OutObject(SplJobContext* context, const KvtObject* object);

// The emitter of a drawing or state command's row.
KvtEmitter EmitterOf(const ObjectRule& rule);
