// The two strings every driver module carries in its own resources: 32766 names the devmode-access
// library and 32767 the resource module. A module binds them to its instance at process attach,
// before resource_startToUse, and unbinds them at detach.
#pragma once

#include "platform/win/types.h"

inline constexpr UINT kDmaLibraryNameString = 32766;
inline constexpr UINT kResourceModuleNameString = 32767;

void driver_bindModuleStrings(HINSTANCE driverInstance);
void driver_unbindModuleStrings(HINSTANCE driverInstance);
