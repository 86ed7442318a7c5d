// The Windows services the driver modules call, as this platform layer provides them.
#pragma once

#include "platform/win/types.h"

#include "platform/win/atom.h"
#include "platform/win/codepage.h"
#include "platform/win/fiber.h"
#include "platform/win/file.h"
#include "platform/win/memory.h"
#include "platform/win/module.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"
#include "platform/win/thread.h"
#include "platform/win/wstring.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
