/*
 * Checks how a DocumentOpener turns a path into the open document. A path is unquoted and made
 * absolute, then probed for reading; a failure shows a message box and changes nothing, the file
 * already open only raises the window, and another file sets the title, asks for an update and
 * moves to the front of the recent list. The fixture's callbacks write these effects to one list
 * of events, which tests clear after their setup so that they compare just the later steps.
 */
#include "platform/document_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/measure/source_file.h"
#include "platform/fail_test.h"
#include "platform/message_box.h"
#include "platform/recent_file_list.h"

namespace quorvix::platform {
namespace {

// A temporary folder as the current folder, with a file a.cpp in it, and
// an opener whose callbacks record what the program would do.
class DocumentOpenerTest : public ::testing::Test {
 protected:
  // The current folder belongs to the whole process, so the old one is saved here and put back in
  // TearDown. That runs before the members are destroyed, so the process has left the temporary
  // folder when QTemporaryDir deletes it.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    file = Make("a.cpp");
  }
  void TearDown() override { QDir::setCurrent(previous); }

  QString Make(const QString& name) {
    QString path = dir.path() + '/' + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("int x;\n");
    return path;
  }

  QTemporaryDir dir;
  QString previous, file;
  // Declared before the opener, which is given its address, so it is built earlier and destroyed
  // later. The same holds for the events the callbacks write to.
  RecentFileList recent;
  QStringList events;
  DocumentOpener opener{
      &recent,
      {[this] { events << "raise"; }, [this](const QString& title) { events << "title " + title; },
       [this] { events << "update"; }}};
};

TEST_F(DocumentOpenerTest, OpensQuotedAndRelativePaths) {
  MessageBoxHook boxes(testing::FailTest());
  EXPECT_TRUE(opener.OpenDocument("\"a.cpp\""));
  EXPECT_EQ(opener.path(), file);
  EXPECT_EQ(events, (QStringList{"title a.cpp - Quorvix", "update"}));
  EXPECT_EQ(recent.entries(), QStringList{file});
}

TEST_F(DocumentOpenerTest, SameFileOnlyRaisesTheWindow) {
  MessageBoxHook boxes(testing::FailTest());
  QDir().mkdir("sub");
  ASSERT_TRUE(QFile::link(file, dir.path() + "/link.cpp"));
  ASSERT_TRUE(opener.OpenDocument(file));
  events.clear();
  // The three spellings name one file: directly, through a folder and back, and through a symbolic
  // link. The link shows that the file's identity is compared and not just its path text, and the
  // path stays the one first opened.
  for (const QString& same : {file, QString("./sub/../a.cpp"), QString("link.cpp")})
    EXPECT_TRUE(opener.OpenDocument(same)) << same.toStdString();
  EXPECT_EQ(events, (QStringList{"raise", "raise", "raise"}));
  EXPECT_EQ(opener.path(), file);

  // Another file, and one differing only in case (Linux tells them apart).
  QString upper = Make("A.cpp");
  EXPECT_TRUE(opener.OpenDocument(upper));
  EXPECT_EQ(events.last(), "update");
  EXPECT_EQ(opener.path(), upper);
  EXPECT_EQ(recent.entries(), (QStringList{upper, file}));
}

TEST_F(DocumentOpenerTest, PathThatCannotBeOpenedShowsTheMessageAndFails) {
  ASSERT_TRUE(opener.OpenDocument(file));
  events.clear();
  QString locked = Make("locked.cpp");
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  // Permission bits do not stop root from reading, so the locked file joins the bad paths only
  // when access() says it cannot be read. The number of expected boxes follows the length of the
  // list.
  bool canReadAnyway = ::access(QFile::encodeName(locked).constData(), R_OK) == 0;  // root

  MessageBoxHook boxes(testing::FailTest());
  QStringList bad{"missing.cpp", dir.path(), "\"\""};
  if (!canReadAnyway) bad << locked;
  boxes.ExpectOk(static_cast<int>(bad.size()));
  for (const QString& path : bad) EXPECT_FALSE(opener.OpenDocument(path)) << path.toStdString();
  ASSERT_EQ(boxes.shown().size(), static_cast<size_t>(bad.size()));
  // The message names the absolute path, although the relative name was passed in.
  EXPECT_EQ(boxes.shown()[0].text,
            QString::fromUtf8(kOpenFailedText).arg(dir.path() + "/missing.cpp"));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(opener.path(), file);
  EXPECT_EQ(recent.entries(), QStringList{file});
}

TEST_F(DocumentOpenerTest, ANamedPipeOpensWithoutWaitingForAWriter) {
  MessageBoxHook boxes(testing::FailTest());
  const QString pipe = dir.path() + "/pipe.txt";
  // Opening a pipe for reading normally blocks until a writer appears. None ever does here, so a
  // blocking open would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_TRUE(opener.OpenDocument(pipe));
  EXPECT_EQ(opener.path(), pipe);
}

TEST_F(DocumentOpenerTest, ProbedPathsUseTheIdentityGiven) {
  MessageBoxHook boxes(testing::FailTest());
  ASSERT_TRUE(QFile::link(file, dir.path() + "/link.cpp"));
  const auto identity = ProbeForReading(QFile::encodeName(file).toStdString());
  ASSERT_TRUE(identity.has_value());
  ASSERT_TRUE(opener.OpenDocumentProbed(file, identity));
  events.clear();
  // The link has a path of its own but is passed with the first file's identity, and that alone
  // makes it the open document.
  EXPECT_TRUE(opener.OpenDocumentProbed(dir.path() + "/link.cpp", identity));
  EXPECT_EQ(events, QStringList{"raise"});
  boxes.ExpectOk();
  EXPECT_FALSE(opener.OpenDocumentProbed(dir.path() + "/gone.cpp", std::nullopt));
  EXPECT_EQ(opener.path(), file);
}

TEST_F(DocumentOpenerTest, NewDocumentIsTheEmptyOne) {
  MessageBoxHook boxes(testing::FailTest());
  ASSERT_TRUE(opener.OpenDocument(file));
  events.clear();
  opener.NewDocument();
  EXPECT_EQ(events, (QStringList{"title Quorvi - Quorvix", "update"}));
  EXPECT_EQ(opener.path(), "");
  // After NewDocument the same path goes through a full open again, so the last event is an update
  // and not a raise.
  EXPECT_TRUE(opener.OpenDocument(file));  // no longer the open document
  EXPECT_EQ(events.last(), "update");
}

TEST(DocumentPath, QuotesAndNormalForm) {
  EXPECT_EQ(DocumentPath("\"/x/y z.cpp\""), "/x/y z.cpp");
  EXPECT_EQ(DocumentPath("/x/./w/../y.cpp"), "/x/y.cpp");
  EXPECT_EQ(DocumentPath("\"/x/a\"b\""), "/x/a\"b");
  // Only a matching pair of outer quotes is removed. With its quote kept, the name no longer
  // begins with a slash, so it is relative and gets the current folder in front; the test
  // therefore checks just the end.
  EXPECT_TRUE(DocumentPath("\"/x/a").endsWith("/\"/x/a"));  // one quote is part of the name
  EXPECT_EQ(DocumentTitle("/x/ソース.cpp"), "ソース.cpp - Quorvix");
}

}  // namespace
}  // namespace quorvix::platform
