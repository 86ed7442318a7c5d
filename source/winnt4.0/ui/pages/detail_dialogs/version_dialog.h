// The version dialog (dialog 8, template 510), a child of the Detail page: the model logo, the
// product text, the driver and data version and the comment of the model's pre-configuration file.
// It changes no setting.
#pragma once

#include "framework/dispatch.h"

#include <span>
#include <string>

extern const UiControlInfo uiCtlInfoVersion;

INT_PTR CALLBACK uiDlgVersion(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills a format that takes only integer conversions ("%d", "%i", "%u", "%ld", "%%") with the
// numbers in order, at most maxChars characters; nothing for any other conversion, more conversions
// than numbers, or a text that would not fit.
std::u16string uiVersionFormatNumbers(std::u16string_view format, std::span<const LONG> numbers, size_t maxChars);
// The data version shown: the build alone for a 2.5 description, else the packed version
// (major x 2^24 + minor x 2^16 + build).
LONG uiVersionDataNumber(DWORD packedVersion);
// A font height in logical units for a size text in points: -(points x pixels per inch / 72), the
// size read as a decimal number of 1 to 999 points; fallbackPoints for anything else.
LONG uiVersionFontHeight(std::u16string_view sizeText, LONG fallbackPoints, int pixelsPerInch);
