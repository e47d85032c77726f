#include "core/listfile/pending_temp_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace quorvix {
namespace {

// A fixed table, so that the signal handler touches no allocator and no
// lock. A place is claimed (`state` 1), filled, then published (`state` 2);
// the handler removes published names only.
struct Place {
  std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 holds a name
  char path[PATH_MAX];
};

constexpr int kPlaces = 16;
std::array<Place, kPlaces> g_places;

void OnTerminationSignal(int signal) {
  RemovePendingTempFiles();
  // The handler was installed with SA_RESETHAND: the signal's default effect
  // is back, and takes place as soon as the handler returns.
  raise(signal);
}

}  // namespace

int RememberPendingTempFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPlaces; ++i) {
    int expected = 0;
    Place& place = g_places[static_cast<size_t>(i)];
    if (!place.state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(place.path, path.c_str(), path.size() + 1);
    place.state.store(2);
    return i;
  }
  return -1;
}

void ForgetPendingTempFile(int token) {
  if (token < 0 || token >= kPlaces) return;
  Place& place = g_places[static_cast<size_t>(token)];
  place.state.store(1);
  place.path[0] = '\0';
  place.state.store(0);
}

void RemovePendingTempFiles() {
  for (Place& place : g_places) {
    if (place.state.load() == 2) unlink(place.path);
  }
}

bool RemovePendingTempFilesOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  bool ok = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ok = sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

}  // namespace quorvix
