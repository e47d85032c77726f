// Paths are file-system bytes inside the program and text at Qt's border:
// these two convert between them the way the file system names files, so a
// name that is not valid UTF-8 goes out and comes back as the same bytes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace quorvix::platform {

inline QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace quorvix::platform
