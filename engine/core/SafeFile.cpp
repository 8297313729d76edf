/*
 * Reads, replaces and appends data files through POSIX calls, reporting failure as false with the
 * reason in why. Reads and appends check the opened descriptor before any data moves. A
 * replacement goes to a fresh temporary file, which is synced and then renamed over the target, so
 * a reader finds either the old text or the new.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::safefile {

namespace {
std::string OsReason() { return std::strerror(errno); }

// Takes the reason before closing, since close may overwrite errno.
bool Fail(std::string& why, int fd = -1) {
  why = OsReason();
  if (fd >= 0) ::close(fd);
  return false;
}

// An open descriptor is kept only if it names a regular file; otherwise it is closed with the
// reason. A device, FIFO or folder under a data file's name is never read or written.
bool KeepIfRegular(int fd, struct stat& st, std::string& why) {
  // Asks the descriptor, not the path, so the answer holds for the very file that was opened.
  if (::fstat(fd, &st) != 0) return Fail(why, fd);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "it is not a regular file";
    return false;
  }
  return true;
}
}  // namespace

bool ReadRegular(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; O_NOFOLLOW refuses a link in
  // the last path component only.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ELOOP) {
      why = "it is a link, which the game does not follow";
      return false;
    }
    return Fail(why);
  }
  struct stat st {};
  if (!KeepIfRegular(fd, st, why)) return false;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    why = fmt::format("it is larger than {} bytes", maxBytes);
    return false;
  }
  // Earlier failures leave out untouched; from here on a failure can leave it partly filled.
  out.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return Fail(why, fd);
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (out.size() > maxBytes) {
      ::close(fd);
      why = fmt::format("it is larger than {} bytes", maxBytes);
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool WriteNew(const std::string& path, const std::string& text, std::string& why, mode_t mode) {
  // Removing the old entry first lets O_EXCL insist on a new file, so mode applies, less the
  // umask. A link is itself removed, not its target.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(why);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return Fail(why);
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(why, fd);
      ::unlink(path.c_str());
      return false;
    }
    // A write may take only part of the text; the next pass goes on from there.
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before a caller renames the file into place.
  if (::fsync(fd) != 0) {
    Fail(why, fd);
    ::unlink(path.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    Fail(why);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

bool WriteAtomically(const std::string& path, const std::string& text, std::string& why, mode_t mode) {
  // Kept in the same folder because rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  if (!WriteNew(temp, text, why, mode)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Fail(why);
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself durable; a failure here is not reported.
  SyncFolderOf(path);
  return true;
}

bool Append(const std::string& path, const std::string& text, std::string& why, mode_t mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return Fail(why);
  struct stat st {};
  if (!KeepIfRegular(fd, st, why)) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Whatever was appended before the failure stays in the file.
    if (n < 0) return Fail(why, fd);
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return Fail(why);
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling one still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "a.txt" has no parent path, so the current folder is synced.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool MakePrivateFolder(const std::string& path, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    why = "it is not a folder";
    return false;
  }
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // Only this last folder gets 0700; EEXIST covers one that appeared since the stat.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Fail(why);
  return true;
}

}  // namespace engine::safefile
