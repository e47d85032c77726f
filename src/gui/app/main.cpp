// quorvix: the desktop program.
#include <QApplication>

#include "gui/app/quorvix_app.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  quorvix::platform::QuitOnTerminationSignals();
  quorvix::CQuorvixApp app;
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!app.InitInstance(arguments)) return app.ExitInstance();
  QApplication::exec();
  return app.ExitInstance();
}
