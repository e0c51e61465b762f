// Files and folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/error_code.h"

namespace orvex::platform {

// An open file handle with ownership. Closing happens on destruction.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens an existing file for reading (shared for reading by others).
  ErrorCode openForReading(const std::filesystem::path& path);
  // Creates a file for writing, truncating an existing one.
  ErrorCode createForWriting(const std::filesystem::path& path);

  bool isOpen() const;
  void close();

  // Reads up to `count` bytes; returns the number read (0 at the end of the
  // file) or -1 with `error` set to the system code.
  int64_t read(void* buffer, size_t count, ErrorCode& error);
  // Writes all `count` bytes; returns false with `error` set on failure.
  bool write(const void* buffer, size_t count, ErrorCode& error);

 private:
#ifdef _WIN32
  void* handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
#else
  int fd_ = -1;
#endif
};

enum class PathKind { Missing, File, Folder };

// What is at `path` (a file, a folder, or nothing).
PathKind pathKind(const std::filesystem::path& path);

// Creates `path` with all missing parents; an existing folder is success.
// Returns 0 or the system error code.
ErrorCode createFolders(const std::filesystem::path& path);

// Creates the single folder `path` (its parent must exist). An existing file
// or folder gives kSystemAlreadyExists, so callers can claim a fresh name
// without racing other threads or processes.
ErrorCode createFolder(const std::filesystem::path& path);

// The path as libraries that take a char string for a file name read it:
// the native bytes, UTF-8 on Windows.
std::string libraryPath(const std::filesystem::path& path);

// Removes `path` when it is an empty folder; anything else is left alone.
void removeEmptyFolder(const std::filesystem::path& path);

// Removes the file `path`, if it can; a folder is left alone.
void removeFile(const std::filesystem::path& path);

}  // namespace orvex::platform
