// Colours of text and graphics objects on their way to the output: solid colour (AM), hatch (AN/An),
// mask (AO/Ao) and raster (AP/Ap) patterns and the background colour (AQ) are judged for automatic
// colour and converted by the job's colour settings. Other objects pass unchanged.
#pragma once

#include "winnt4.0/spool/parse/kvt_object.h"

struct SplColorJob;

// False fails the command: a failed judgement or conversion, a solid colour of an unknown kind.
bool ColorConv_ObjectColors(SplJobContext* context, SplColorJob* job, KvtObject* object);
