// The failure function for the platform hooks in tests: a message box or
// dialog the test did not expect (or an expected one that never came)
// fails the running test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>

namespace quorvix::testing {

inline std::function<void(const QString&)> FailTest() {
  return [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
}

}  // namespace quorvix::testing
