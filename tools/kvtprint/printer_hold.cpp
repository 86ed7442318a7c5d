#include "printer_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win/file_record.h"
#include "platform/win/sandbox.h"

namespace kvt::print {

PrinterHold::~PrinterHold() {
  if (fd_ >= 0) ::close(fd_);
}

void PrinterHold::Share() { Take(LOCK_SH); }

void PrinterHold::Own() { Take(LOCK_EX); }

void PrinterHold::Take(int mode) {
  if (fd_ < 0) {
    const std::string path = kvt::sandbox::Root() + "/printer-setup.lock";
    const kvt::win::FileMaking making;  // a signal's clean-up finds it made, or never made
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  }
  // A shared hold that becomes an exclusive one lets go first: another job may take the printer
  // in between, and this one waits for it.
  while (fd_ >= 0 && flock(fd_, mode) != 0 && errno == EINTR) {
  }
}

}  // namespace kvt::print
