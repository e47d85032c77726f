// ViewHost: what the result view needs of the window around it and of the
// program, given to it by the main frame that creates it: the state shared
// with the application object, the command table's routing, and the status
// bar. The view reaches neither the frame nor the application otherwise.
#pragma once

#include <QString>

namespace quorvix {

struct SharedState;

class ViewHost {
 public:
  // The application's shared state (the waiting measurement, the launch
  // mode, the column and selection records).
  virtual SharedState& Shared() = 0;
  // Command `nID` through the whole route, as the menu would give it.
  virtual void ExecuteCommand(int nID) = 0;
  // A notice on the status bar that gives way to command prompts.
  virtual void ShowStatus(const QString& text) = 0;

 protected:
  ~ViewHost() = default;
};

}  // namespace quorvix
