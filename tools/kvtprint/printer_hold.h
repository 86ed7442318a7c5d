// How a job holds the sandbox printer that every process of the sandbox prints on. The printer's set-up
// (its printer data, the user's non-device settings) belongs to the printer, not to a job: jobs that
// leave it as installed print side by side, and a job that sets it up otherwise prints alone, from its
// set-up to the end of its spooling. A hold lasts while its object lives, at most as long as the
// process.
#pragma once

namespace kvt::print {

class PrinterHold {
 public:
  PrinterHold() = default;
  ~PrinterHold();
  PrinterHold(const PrinterHold&) = delete;
  PrinterHold& operator=(const PrinterHold&) = delete;

  // Shares the printer with the other jobs at its installed set-up; waits while a job set up
  // otherwise holds it.
  void Share();
  // Takes the printer for this job alone; waits until every other job has let it go.
  void Own();

 private:
  void Take(int mode);

  int fd_ = -1;
};

}  // namespace kvt::print
