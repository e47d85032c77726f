// quorvix: the desktop program.
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "gui/app/info_options.h"
#include "gui/app/quorvix_app.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  // Answered before the application object, which needs a display.
  if (quorvix::AnswerInfoOption(std::vector<std::string>(argv + 1, argv + argc), std::cout))
    return 0;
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
