// The phone-book files of outside callers: Windows paths through the platform's file services.
#pragma once

#include "phonebook/file_system.h"

namespace kvt::phone {

FileSystem& PlatformFiles();

}  // namespace kvt::phone
