// Which job-header records apply: their conditions on item values, and the cut rule that lets the
// first applying record of a group of alternatives win.
#pragma once

#include "core/ddd/ddd_records.h"
#include "core/zolt/zolt_writer.h"

// 1 true, 0 false, or a negative code.
INT local_CheckCondition(const ZoltWriter& w, const DddCondition& condition);
// 1 when the record's conditions hold (an empty list holds), 0 when not, or a negative code. Also
// remembers the record in the cut state.
INT zoltUtil_CheckConditionsOf(ZoltWriter& w, const DddZoltData& record);
// True when an earlier alternative already applied (or form-registration cut mode drops the record).
bool zoltUtil_IsCutCommand(ZoltWriter& w, const DddZoltData& record);
