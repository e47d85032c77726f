// Damaged repositories give an error that names what is damaged, never a
// reader that spins: loose objects cut short or garbled, packs cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/diff/version_source.h"
#include "core/git/loose_object_check.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

using testing::Shell;

// git on its own settings only, in `dir`.
std::string Git(const std::string& dir, const std::string& args) {
  return Shell("cd '" + dir + "' && HOME='" + dir +
               "' GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@example.com " + args +
               " 2>&1");
}

// compressBound() gives the largest size the result can need. compress() then puts the real size
// into the same variable, and the string is cut to it.
std::string Deflate(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  return out;
}

TEST(LooseObjectCheckTest, OnlyWholeObjectsPass) {
  TempDir dir;
  // The length of 10 is given because the header ends in a NUL: 6 bytes of "blob 3", the NUL and 3
  // of content. Without it the string would stop at the NUL.
  const std::string whole = Deflate(std::string("blob 3\0abc", 10));
  const std::string big = Deflate("blob 200000" + std::string(1, '\0') + std::string(200000, 'x'));
  const struct {
    const char* name;
    std::string bytes;
    bool passes;
    const char* reason;
  } cases[] = {
      {"whole", whole, true, ""},
      {"whole and larger than a read", big, true, ""},
      {"cut short", whole.substr(0, whole.size() - 3), false, "cut short"},
      {"cut to its first bytes", whole.substr(0, 2), false, "cut short"},
      {"empty", "", false, "cut short"},
      {"not zlib", "blob 3\0abc", false, "not a zlib stream"},
      {"shorter than its header says", Deflate(std::string("blob 5\0abc", 10)), false,
       "its length differs from its header"},
      {"no header", Deflate("abc"), false, "its header is damaged"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write(c.name, c.bytes);
    std::string reason;
    EXPECT_EQ(LooseObjectIsWhole(path, &reason), c.passes) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
  std::string reason;
  // A missing file passes, whereas an empty one in the table above fails as cut short.
  EXPECT_TRUE(LooseObjectIsWhole(dir / "absent", &reason)) << "nothing there, nothing to guard";
}

// Opens `rev` and reads every file of it in a child process that is killed
// after 20 seconds; returns the first error met, or "HUNG".
std::string FirstErrorOf(const std::string& repo, const std::string& rev) {
  // The child works on its own copy of memory, so its error text reaches the parent only through
  // this pipe.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The default action of SIGALRM ends the process, so even a reader caught in an endless loop
    // is stopped.
    alarm(20);
    std::string error;
    auto version = OpenGitVersion(repo, rev, &error);
    VersionFile file;
    // Ends at the first error, whether from opening, from the listed file itself or from reading
    // its bytes.
    while (version && error.empty() && version->Next(&file)) {
      std::string bytes;
      if (!file.error.empty())
        error = file.error;
      else
        version->Read(file, &bytes, &error);
    }
    if (write(fds[1], error.data(), error.size()) < 0) _exit(2);
    // _exit() skips the exit handlers and stream buffers copied from the test process, which
    // belong to the parent.
    _exit(0);
  }
  // The parent's copy of the write end must be closed, or read() would never report the end and
  // the loop below would wait forever.
  close(fds[1]);
  std::string error;
  char buffer[512];
  // Read to the end before waiting for the child, which could otherwise block on a full pipe while
  // the parent waits for it.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "HUNG";
  return error;
}

class DamagedRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("git --version >/dev/null 2>&1 && echo ok") != "ok\n")
      GTEST_SKIP() << "git is not installed";
    repo = dir.MakeDir("repo");
    dir.Write("repo/a.c", "int a;\n");
    dir.Write("repo/sub/b.c", "int b;\n");
    Git(repo, "init -q . && git add . && git commit -qm 1 && git tag v1");
  }
  // Cuts the loose object `id` to its first ten bytes.
  void CutShort(const std::string& id) {
    // A loose object lies in a folder named by the first two digits of its id, in a file named by
    // the rest.
    const std::string path = repo + "/.git/objects/" + id.substr(0, 2) + "/" + id.substr(2);
    // Git writes its objects read-only, hence the chmod. The cut goes through a second file
    // because redirecting onto the same one would empty it before head could read it.
    Shell("chmod u+w '" + path + "' && head -c 10 '" + path + "' > '" + path + ".x' && mv '" +
          path + ".x' '" + path + "'");
  }
  std::string Id(const std::string& rev) {
    // Only the first line is kept, because the newline after the id would spoil the paths and
    // messages built from it.
    std::string id = Git(repo, "rev-parse " + rev);
    return id.substr(0, id.find('\n'));
  }
  TempDir dir;
  std::string repo;
};

TEST_F(DamagedRepositoryTest, ALooseObjectCutShortIsNamedNotSpunOn) {
  // The ids are looked up while everything is whole, since finding HEAD:sub or HEAD:a.c means
  // reading the root tree that is cut later.
  const std::string root = Id("HEAD^{tree}"), sub = Id("HEAD:sub"), blob = Id("HEAD:a.c");
  ASSERT_EQ(FirstErrorOf(repo, "HEAD"), "");
  // Each one cut is met before those cut earlier: a folder's tree, a file
  // read before it, the root tree read on opening.
  for (const std::string& id : {sub, blob, root}) {
    CutShort(id);
    const std::string error = FirstErrorOf(repo, "HEAD");
    EXPECT_NE(error, "HUNG") << id;
    EXPECT_NE(error.find("loose object " + id), std::string::npos) << error;
    EXPECT_NE(error.find("is corrupt: cut short"), std::string::npos) << error;
  }
  // The root tree is still cut here. Searching backwards from position 0 finds the text only at
  // the very start.
  EXPECT_EQ(FirstErrorOf(repo, "HEAD").rfind("the repository is damaged: ", 0), 0u);
}

TEST_F(DamagedRepositoryTest, APackCutShortIsCalledDamageNotAnUnknownRevision) {
  // Packs the loose objects, so that the cut below hits the pack and no loose copy can stand in
  // for it.
  Git(repo, "gc -q");
  const std::string pack = Shell("ls '" + repo + "'/.git/objects/pack/*.pack | tr -d '\\n'");
  ASSERT_FALSE(pack.empty());
  Shell("chmod u+w '" + pack + "' && head -c 40 '" + pack + "' > '" + pack + ".x' && mv '" + pack +
        ".x' '" + pack + "'");
  // The tag still leads to an id, but the object of that id can't be read, which is damage. A name
  // that leads nowhere stays an unknown revision, even in this damaged repository.
  const std::string error = FirstErrorOf(repo, "v1");
  EXPECT_EQ(error.rfind("the repository is damaged: v1 names object " + Id("v1"), 0), 0u) << error;
  EXPECT_EQ(FirstErrorOf(repo, "no-such-tag"), "unknown revision: no-such-tag");
}

}  // namespace
}  // namespace quorvix
