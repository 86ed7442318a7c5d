// The driver data core started in kvtui's own process as a driver module starts it (its strings
// bound, the resource module and kvtdma loaded), with a printer's device description open: what
// kvtui needs to read and write items, stores and names as the driver does.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <string>

namespace kvt::ui {

class DriverCore {
 public:
  DriverCore() = default;
  DriverCore(const DriverCore&) = delete;
  DriverCore& operator=(const DriverCore&) = delete;
  ~DriverCore();

  // Starts the core and opens the printer's device description; false with the reason.
  bool Start(HANDLE printer, std::string* error);
  CdddHandle* ddd() const { return ddd_; }

 private:
  HMODULE self_ = nullptr;
  bool resourceStarted_ = false;
  bool accessStarted_ = false;
  CdddHandle* ddd_ = nullptr;
};

}  // namespace kvt::ui
