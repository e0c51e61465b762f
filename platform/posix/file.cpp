/*
 * Implements File and the folder helpers with POSIX calls. Failures return errno as the ErrorCode,
 * so callers can compare it with the kSystem codes. The file descriptor is -1 whenever no file is
 * open.
 */
#include "platform/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace orvex::platform {

// Leaves the source at -1 so that its destructor closes nothing.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

File::~File() { close(); }

bool File::isOpen() const { return fd_ >= 0; }

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

ErrorCode File::openForReading(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return static_cast<ErrorCode>(errno);
  struct stat st;
  // Opening a directory read-only succeeds on POSIX, so fstat turns it into an EISDIR failure. A
  // failed fstat does not count as an error.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return static_cast<ErrorCode>(EISDIR);
  }
  // Closes the previous file only after the new one opened, so a failed open leaves the old handle
  // in place.
  close();
  fd_ = fd;
  return kNoError;
}

ErrorCode File::createForWriting(const std::filesystem::path& path) {
  // The mode 0666 is reduced by the process umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return static_cast<ErrorCode>(errno);
  close();
  fd_ = fd;
  return kNoError;
}

int64_t File::read(void* buffer, size_t count, ErrorCode& error) {
  if (fd_ < 0) {
    error = EBADF;
    return -1;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, count);
    if (n >= 0) return n;
    // A call cut short by a signal is retried rather than reported.
    if (errno == EINTR) continue;
    error = static_cast<ErrorCode>(errno);
    return -1;
  }
}

bool File::write(const void* buffer, size_t count, ErrorCode& error) {
  if (fd_ < 0) {
    error = EBADF;
    return false;
  }
  const char* p = static_cast<const char*>(buffer);
  // write may take only part of the buffer, so the loop continues until every byte is out.
  while (count > 0) {
    const ssize_t n = ::write(fd_, p, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = static_cast<ErrorCode>(errno);
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

PathKind pathKind(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::File;
}

ErrorCode createFolders(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec) return kNoError;
  // create_directories can fail when another process creates the folder at the same time; a folder
  // that exists afterwards still counts as success.
  if (pathKind(path) == PathKind::Folder) return kNoError;
  return static_cast<ErrorCode>(ec.value());
}

ErrorCode createFolder(const std::filesystem::path& path) {
  // mkdir fails with EEXIST for any existing path, which is the kSystemAlreadyExists code.
  if (::mkdir(path.c_str(), 0777) == 0) return kNoError;
  return static_cast<ErrorCode>(errno);
}

std::string libraryPath(const std::filesystem::path& path) { return path.string(); }

// rmdir refuses a folder that is not empty, and its failure is ignored.
void removeEmptyFolder(const std::filesystem::path& path) { ::rmdir(path.c_str()); }

void removeFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

}  // namespace orvex::platform
