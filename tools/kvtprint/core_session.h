// The services the data core needs (module strings, the resource module, item access), held for the
// printer set-up library as a driver module holds them between attach and detach. One session at a
// time: its end stops the services whatever else started them.
#pragma once

#include "platform/win/types.h"

namespace kvt::print {

class CoreSession {
 public:
  CoreSession();
  ~CoreSession();
  CoreSession(const CoreSession&) = delete;
  CoreSession& operator=(const CoreSession&) = delete;
  bool ready() const { return accessStarted_; }

 private:
  HMODULE module_;
  bool resourceStarted_ = false;
  bool accessStarted_ = false;
};

}  // namespace kvt::print
