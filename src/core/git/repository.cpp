/*
 * Opens a git repository through libgit2 with an object store built here instead of the default
 * one. Each objects directory, the repository's own and its alternates, gets a pack backend and a
 * loose-object backend wrapped in a check. Reads that reach the wrapper first test the object's
 * file and are then forwarded to libgit2's own loose backend. A failed check leaves a libgit2
 * error that the two error helpers can then report and classify.
 */
#include "core/git/repository.h"

#include <git2/sys/odb_backend.h>
#include <git2/sys/repository.h>

#include <fstream>
#include <mutex>
#include <unordered_set>

#include "core/git/libgit2_init.h"
#include "core/git/loose_object_check.h"

namespace quorvix {
namespace {

// libgit2's loose-object backend behind a check: whatever reads an object's
// bytes or header first makes sure the object's file is whole. Objects found
// whole are remembered, so each is checked once.
struct GuardedLoose {
  git_odb_backend parent;  // first: libgit2 sees this struct as the backend
  git_odb_backend* inner;
  std::string objectsDir;
  // Guards the set below and nothing else; the other fields are not changed by Check.
  std::mutex mutex;
  std::unordered_set<std::string> whole;
};

// Valid only while parent is the first member, so that its address is also the address of the
// whole struct.
GuardedLoose* Self(git_odb_backend* backend) { return reinterpret_cast<GuardedLoose*>(backend); }

// Returns 0 when the object may be read, or GIT_ERROR with the libgit2 error text set. A missing
// file passes, leaving the inner backend to answer for it.
int Check(GuardedLoose* self, const git_oid* oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, oid);
  {
    // The lock is released before the file is inflated, so a large object does not hold up other
    // threads. Two threads may then check the same object, which costs time but inserts the same
    // id.
    std::lock_guard<std::mutex> lock(self->mutex);
    if (self->whole.count(hex) != 0) return 0;
  }
  // Loose objects lie in a directory named by the first two hex digits, in a file named by the
  // other 38.
  const std::string path = self->objectsDir + "/" + std::string(hex, 2) + "/" + (hex + 2);
  std::string reason;
  if (!LooseObjectIsWhole(path, &reason)) {
    const std::string text =
        "loose object " + std::string(hex) + " (" + path + ") is corrupt: " + reason;
    // The ODB class is what makes GitErrorIsDamage recognise this failure. GIT_ERROR, unlike
    // GIT_ENOTFOUND, also stops libgit2 from trying the next backend.
    git_error_set_str(GIT_ERROR_ODB, text.c_str());
    return GIT_ERROR;
  }
  std::lock_guard<std::mutex> lock(self->mutex);
  self->whole.insert(hex);
  return 0;
}

// libgit2 sets odb on the wrapper when it is added, but never sees the inner backend, so the
// pointer is handed on before each call.
git_odb_backend* Inner(git_odb_backend* backend) {
  GuardedLoose* self = Self(backend);
  self->inner->odb = backend->odb;
  return self->inner;
}

int Read(void** data, size_t* length, git_object_t* type, git_odb_backend* backend,
         const git_oid* oid) {
  // The forwarded call must pass inner, not backend, because the inner functions cast that pointer
  // to their own type.
  if (const int rc = Check(Self(backend), oid); rc != 0) return rc;
  git_odb_backend* inner = Inner(backend);
  return inner->read(data, length, type, inner, oid);
}

int ReadPrefix(git_oid* full, void** data, size_t* length, git_object_t* type,
               git_odb_backend* backend, const git_oid* prefix, size_t prefixLength) {
  git_odb_backend* inner = Inner(backend);
  git_oid found;
  // A prefix does not name a file, so it is first resolved to a full id that Check can use. Not
  // found and ambiguous results go back unchanged.
  if (const int rc = inner->exists_prefix(&found, inner, prefix, prefixLength); rc != 0) return rc;
  if (const int rc = Check(Self(backend), &found); rc != 0) return rc;
  return inner->read_prefix(full, data, length, type, inner, prefix, prefixLength);
}

int ReadHeader(size_t* length, git_object_t* type, git_odb_backend* backend, const git_oid* oid) {
  // Even reading the header inflates the start of the file, so the check comes first here too.
  if (const int rc = Check(Self(backend), oid); rc != 0) return rc;
  git_odb_backend* inner = Inner(backend);
  return inner->read_header(length, type, inner, oid);
}

int ReadStream(git_odb_stream** stream, size_t* length, git_object_t* type,
               git_odb_backend* backend, const git_oid* oid) {
  if (const int rc = Check(Self(backend), oid); rc != 0) return rc;
  git_odb_backend* inner = Inner(backend);
  return inner->readstream(stream, length, type, inner, oid);
}

// Asks only whether the object is there, not for its contents, so no check is made.
int Exists(git_odb_backend* backend, const git_oid* oid) {
  git_odb_backend* inner = Inner(backend);
  return inner->exists(inner, oid);
}

int ExistsPrefix(git_oid* full, git_odb_backend* backend, const git_oid* prefix, size_t length) {
  git_odb_backend* inner = Inner(backend);
  return inner->exists_prefix(full, inner, prefix, length);
}

int Refresh(git_odb_backend* backend) {
  git_odb_backend* inner = Inner(backend);
  return inner->refresh != nullptr ? inner->refresh(inner) : 0;
}

int Foreach(git_odb_backend* backend, git_odb_foreach_cb callback, void* payload) {
  git_odb_backend* inner = Inner(backend);
  return inner->foreach (inner, callback, payload);
}

// Frees both layers. libgit2 calls it for a backend the odb owns, AddObjectStore for one that was
// not added.
void Free(git_odb_backend* backend) {
  GuardedLoose* self = Self(backend);
  self->inner->free(self->inner);
  delete self;
}

// The loose objects of `objectsDir`, guarded. Null when libgit2 refuses.
git_odb_backend* MakeGuardedLoose(const std::string& objectsDir) {
  git_odb_backend* inner = nullptr;
  if (git_odb_backend_loose(&inner, objectsDir.c_str(), -1, 0, 0, 0) != 0) return nullptr;
  auto* self = new GuardedLoose{};
  git_odb_init_backend(&self->parent, GIT_ODB_BACKEND_VERSION);
  self->inner = inner;
  self->objectsDir = objectsDir;
  // A slot stays null where the inner backend has no such function, so libgit2 sees the same
  // abilities. Slots not assigned here, such as write, stay null as well.
  self->parent.read = inner->read != nullptr ? Read : nullptr;
  // ReadPrefix calls both inner functions, so both must exist.
  self->parent.read_prefix =
      inner->read_prefix != nullptr && inner->exists_prefix != nullptr ? ReadPrefix : nullptr;
  self->parent.read_header = inner->read_header != nullptr ? ReadHeader : nullptr;
  self->parent.readstream = inner->readstream != nullptr ? ReadStream : nullptr;
  self->parent.exists = inner->exists != nullptr ? Exists : nullptr;
  self->parent.exists_prefix = inner->exists_prefix != nullptr ? ExistsPrefix : nullptr;
  self->parent.refresh = Refresh;
  self->parent.foreach = inner->foreach != nullptr ? Foreach : nullptr;
  self->parent.free = Free;
  return &self->parent;
}

// Loose objects and packs of `objectsDir` into `odb`, then the stores its
// info/alternates file names (as git does, at most five deep). The
// priorities are libgit2's own: packs are asked before loose objects.
bool AddObjectStore(git_odb* odb, const std::string& objectsDir, bool alternate, int depth) {
  git_odb_backend* loose = MakeGuardedLoose(objectsDir);
  git_odb_backend* packs = nullptr;
  if (loose == nullptr || git_odb_backend_pack(&packs, objectsDir.c_str()) != 0) {
    if (loose != nullptr) loose->free(loose);
    return false;
  }
  const auto add = alternate ? git_odb_add_alternate : git_odb_add_backend;
  // After a successful add the odb owns the backend. Each failure path therefore frees just what
  // has not been added, and the caller frees the odb with the rest.
  if (add(odb, loose, 1) != 0) {
    loose->free(loose);
    packs->free(packs);
    return false;
  }
  if (add(odb, packs, 2) != 0) {
    packs->free(packs);
    return false;
  }
  // The repository's own store has depth 0. A store at depth 5 is still added but its alternates
  // are not read, which also ends a circle of alternates.
  if (depth >= 5) return true;
  // Without such a file the stream fails to open, the loop does not run, and the result is true.
  std::ifstream alternates(objectsDir + "/info/alternates");
  std::string line;
  while (std::getline(alternates, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A relative name counts from this store's directory: "../../b/objects" in /a/objects gives
    // /a/objects/../../b/objects.
    const std::string dir = line[0] == '/' ? line : objectsDir + "/" + line;
    if (!AddObjectStore(odb, dir, true, depth + 1)) return false;
  }
  return true;
}

}  // namespace

std::string GitErrorText(const char* fallback) {
  const git_error* e = git_error_last();
  return e != nullptr && e->message != nullptr ? e->message : fallback;
}

// Call it right after the failed libgit2 call, before another one replaces the last error. The
// codes are tested first because a plain "not found" also carries the ODB class.
bool GitErrorIsDamage(int rc) {
  if (rc == GIT_ENOTFOUND || rc == GIT_EAMBIGUOUS || rc == GIT_EINVALIDSPEC) return false;
  const git_error* e = git_error_last();
  return e != nullptr &&
         (e->klass == GIT_ERROR_ODB || e->klass == GIT_ERROR_ZLIB || e->klass == GIT_ERROR_OBJECT ||
          e->klass == GIT_ERROR_SHA1 || e->klass == GIT_ERROR_INDEXER);
}

GitRepositoryPtr OpenRepository(const std::string& path, std::string* error) {
  EnsureLibgit2();
  git_repository* raw = nullptr;
  if (git_repository_open_ext(&raw, path.c_str(), 0, nullptr) != 0) {
    *error = GitErrorText("not a git repository");
    return nullptr;
  }
  GitRepositoryPtr repo(raw);
  git_odb* odb = nullptr;
  if (git_odb_new(&odb) != 0) {
    *error = GitErrorText("cannot set up the object store");
    return nullptr;
  }
  // The common directory, unlike a linked worktree's own, holds the shared objects. Its path ends
  // in a slash, so none is added.
  const std::string objects = std::string(git_repository_commondir(raw)) + "objects";
  if (!AddObjectStore(odb, objects, false, 0)) {
    *error = GitErrorText("cannot open the object store");
    git_odb_free(odb);
    return nullptr;
  }
  // The repository takes its own reference to the odb, so the free below drops just the local one.
  git_repository_set_odb(raw, odb);
  git_odb_free(odb);
  return repo;
}

}  // namespace quorvix
