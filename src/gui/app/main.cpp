// quorvix: the desktop program.
#include <QApplication>

#include "gui/app/quorvix_app.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  // Lets the desktop match the window to quorvix.desktop and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvix"));
  quorvix::platform::QuitOnTerminationSignals();
  quorvix::CQuorvixApp app;
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!app.InitInstance(arguments) || quorvix::platform::TerminationRequested())
    return app.ExitInstance();
  QApplication::exec();
  return app.ExitInstance();
}
