#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace quorvix::platform {
namespace {

// The write end of a socket pair: a signal handler may only do
// async-signal-safe work, so it writes one byte and the event loop, which
// watches the read end, does the quitting.
int g_signalFd = -1;
bool g_terminationRequested = false;

void OnSignal(int) {
  const char byte = 1;
  if (g_signalFd >= 0) {
    [[maybe_unused]] ssize_t n = ::write(g_signalFd, &byte, 1);
  }
}

}  // namespace

bool QuitOnTerminationSignals() {
  auto* app = QCoreApplication::instance();
  if (!app || g_signalFd >= 0) return false;
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return false;
  g_signalFd = fds[0];
  auto* notifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [fd = fds[1]] {
    char buffer[16];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    g_terminationRequested = true;
    // exit(), unlike quit(), also works before the main loop has started,
    // and ends every modal loop that is running.
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // SIGHUP too: a closed terminal session ends the program in order, after
  // a save that is under way has finished.
  bool ok = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

bool TerminationRequested() { return g_terminationRequested; }

}  // namespace quorvix::platform
