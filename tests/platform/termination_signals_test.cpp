#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDialog>
#include <QTimer>

namespace quorvix::platform {
namespace {

// Runs `dialog` modally; a watchdog accepts it after five seconds, so a
// dialog the signal failed to close shows as Accepted instead of a hang.
int RunWithWatchdog(QDialog& dialog) {
  QTimer::singleShot(5000, &dialog, &QDialog::accept);
  return dialog.exec();
}

// A signal that comes while a modal dialog of the start-up is open (a
// first-run question, say) must end the program, not just that dialog: the
// open dialog closes, every later one closes at once, and the caller learns
// not to enter the event loop. The quitting touches the whole process, so it
// runs in a child process of its own.
TEST(TerminationSignalsDeathTest, SigtermDuringStartUpDialogsEndsThemAll) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!QuitOnTerminationSignals() || TerminationRequested()) _exit(10);
        QDialog first;
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
        if (RunWithWatchdog(first) != QDialog::Rejected) _exit(11);
        if (!TerminationRequested()) _exit(12);
        QDialog later;
        if (RunWithWatchdog(later) != QDialog::Rejected) _exit(13);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quorvix::platform
