/*
 * Wraps a Win32 file handle in a movable owner that closes it when destroyed, plus free helpers
 * that classify paths, create folder chains and remove files and empty folders. The two open
 * methods replace the current handle only after the new one opens, so a failed open leaves any
 * file already open in place. Reads and writes cap each system call at 0x7FFFFFFF bytes. Failures
 * are returned as GetLastError() codes.
 */
#include "platform/file.h"

#include <windows.h>

#include <vector>

namespace orvex::platform {
namespace {
HANDLE invalid() { return INVALID_HANDLE_VALUE; }
}  // namespace

// The moved-from object gets the invalid handle, so its destructor does not close the handle that
// now belongs here.
File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = invalid(); }

File& File::operator=(File&& other) noexcept {
  // Without this check a self-move would close the handle and then keep it.
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = invalid();
  }
  return *this;
}

File::~File() { close(); }

bool File::isOpen() const { return handle_ != invalid(); }

void File::close() {
  // Resetting the handle makes a second close() and the later destructor do nothing.
  if (handle_ != invalid()) CloseHandle(handle_);
  handle_ = invalid();
}

ErrorCode File::openForReading(const std::filesystem::path& path) {
  // Other readers may open the file meanwhile; writers are refused while it is open.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == invalid()) return GetLastError();
  close();
  handle_ = h;
  return kNoError;
}

ErrorCode File::createForWriting(const std::filesystem::path& path) {
  // CREATE_ALWAYS truncates an existing file; share mode 0 keeps others out until it is closed.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == invalid()) return GetLastError();
  close();
  handle_ = h;
  return kNoError;
}

int64_t File::read(void* buffer, size_t count, ErrorCode& error) {
  DWORD got = 0;
  // One ReadFile call, so fewer bytes than asked can come back, and 0 means end of file; -1
  // signals an error in `error`. A 3 GiB request asks for 0x7FFFFFFF bytes.
  const DWORD want = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(count);
  if (!ReadFile(handle_, buffer, want, &got, nullptr)) {
    error = GetLastError();
    return -1;
  }
  return got;
}

bool File::write(const void* buffer, size_t count, ErrorCode& error) {
  const char* p = static_cast<const char*>(buffer);
  while (count > 0) {
    const DWORD want = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(count);
    DWORD put = 0;
    if (!WriteFile(handle_, p, want, &put, nullptr)) {
      error = GetLastError();
      return false;
    }
    // Advances by the bytes actually written, so the loop repeats until the whole buffer is out.
    p += put;
    count -= put;
  }
  return true;
}

PathKind pathKind(const std::filesystem::path& path) {
  const DWORD attrs = GetFileAttributesW(path.c_str());
  // Any failure to read the attributes counts as Missing, not only absence.
  if (attrs == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
  return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

// Done here rather than with std::filesystem::create_directories, whose
// errors on this platform are C library errno values, not the system codes
// that the callers and systemErrorMessage() expect.
ErrorCode createFolders(const std::filesystem::path& path) {
  // The loop below would collect nothing for an empty path.
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  // The missing folders, deepest first; stops at the first thing that exists
  // (a file there makes the creation below fail) or at the root.
  std::vector<std::filesystem::path> missing;
  // With C:\a present and path C:\a\b\c, missing becomes [C:\a\b\c, C:\a\b], and those are created
  // in reverse order.
  for (std::filesystem::path p = path; !p.empty() && pathKind(p) == PathKind::Missing; p = p.parent_path()) {
    missing.push_back(p);
    // A root's parent_path() is the root itself; the break ends the walk there.
    if (p.parent_path() == p) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (CreateDirectoryW(it->c_str(), nullptr)) continue;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS && pathKind(*it) == PathKind::Folder) continue;  // made meanwhile
    return error;
  }
  // Covers the case where path already names a file: nothing was missing, nothing was created, and
  // ERROR_ALREADY_EXISTS is returned.
  return pathKind(path) == PathKind::Folder ? kNoError : static_cast<ErrorCode>(ERROR_ALREADY_EXISTS);
}

// Creates only the last component, so a missing parent fails with the system's error.
ErrorCode createFolder(const std::filesystem::path& path) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return kNoError;
  const DWORD code = GetLastError();
  // Both "exists" codes become ERROR_ALREADY_EXISTS, so callers only check one of them.
  return code == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : code;
}

std::string libraryPath(const std::filesystem::path& path) {
  // The path's UTF-8 bytes, copied one for one into a narrow string.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Failures are ignored; RemoveDirectoryW removes only empty folders.
void removeEmptyFolder(const std::filesystem::path& path) { RemoveDirectoryW(path.c_str()); }

void removeFile(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

}  // namespace orvex::platform
