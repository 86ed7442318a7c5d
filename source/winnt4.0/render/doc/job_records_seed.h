// The job and layout records for a job start, from the PDEV's devmode: the settings the job road needs
// before the record builders over the device description take over.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

constexpr WORD kDefaultResolution = 600;
// Directions a sheet leaves the device in (the page-control record's paper direction).
constexpr DWORD kDirectionPortrait = 1;
constexpr DWORD kDirectionLandscape = 3;

// Fills JobInfo and LayoutInfo; -1 for a devmode the job cannot use.
INT SeedJobRecords(Pdev* pdev);

// Builds the records again from the devmode as it stands at job set-up, keeping what escapes put
// into them since the document started (document name, hidden-mark status, form-file word, the
// escape bracket, application margins).
INT RebuildJobRecords(Pdev* pdev);

}  // namespace kvt::render
