/*
 * Packs the files written for one project folder into a zip archive through libzip.
 * packProjectArchive first turns the written paths into project-relative pairs. It uses take to
 * pull out the marker, the metadata and the fixed XML files, so that they go in first. It then
 * adds the rest in written order and the "mimetype" text last. Archive holds the zip handle and
 * the error code, and once that code is set every later add is skipped. Its destructor throws the
 * archive away unless close succeeded.
 */
#include "xfl/fla_archive.h"

#include <zip.h>

#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/system_error.h"

namespace orvex {
namespace {

// The content of the "mimetype" entry.
constexpr std::string_view kMimeType = "application/vnd.adobe.xfl";

// The name of an entry: the path inside the project, '/' between folders,
// in UTF-8 (the entries say so).
std::string entryName(const std::filesystem::path& relative) {
  // generic_u8string separates folders with '/' on every platform. The UTF-8 bytes are copied into
  // a std::string because libzip takes char names, which ZIP_FL_ENC_UTF_8 marks as UTF-8.
  const std::u8string text = relative.generic_u8string();
  return std::string(text.begin(), text.end());
}

// The comparison is case-sensitive: "a.png" is deflated, while "a.PNG" or "s.mp3" is stored.
bool isDeflated(const std::filesystem::path& path) {
  const std::filesystem::path extension = path.extension();
  return extension == ".xml" || extension == ".png";
}

// An archive being written; discarded unless closed.
class Archive {
 public:
  // When opening fails, zip_ stays null and code_ keeps the error, so every later call does
  // nothing and close returns that code.
  explicit Archive(const std::filesystem::path& path) {
    int error = 0;
    zip_ = zip_open(platform::libraryPath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip_) code_ = codeOf(error);
  }
  // After a successful close zip_ is null, so only an unclosed or failed archive is discarded
  // here.
  ~Archive() {
    if (zip_) zip_discard(zip_);
  }
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  void addFolder(const std::string& name) {
    // The guard keeps the first recorded error: after a failure no further libzip call can
    // overwrite code_.
    if (zip_ && code_ == kNoError && zip_dir_add(zip_, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) fail();
  }
  // The file is read when the archive is closed.
  void addFile(const std::string& name, const std::filesystem::path& file, bool deflate) {
    if (!zip_ || code_ != kNoError) return;
    // A length of -1: to the end of the file.
    zip_source_t* source = zip_source_file(zip_, platform::libraryPath(file).c_str(), 0, -1);
    add(name, source, deflate);
  }
  void addText(const std::string& name, std::string_view text) {
    if (!zip_ || code_ != kNoError) return;
    add(name, zip_source_buffer(zip_, text.data(), text.size(), 0), false);
  }

  // zip_ is cleared only on success. After a failed zip_close the handle remains, and the
  // destructor discards it.
  ErrorCode close() {
    if (zip_ && code_ == kNoError) {
      if (zip_close(zip_) == 0) {
        zip_ = nullptr;
      } else {
        fail();
      }
    }
    return code_;
  }

 private:
  static ErrorCode codeOf(int error) {
    // Only out-of-memory keeps its own code; every other libzip error becomes a write fault.
    return error == ZIP_ER_MEMORY ? platform::kSystemOutOfMemory : platform::kSystemWriteFault;
  }
  void fail() { code_ = codeOf(zip_error_code_zip(zip_get_error(zip_))); }

  void add(const std::string& name, zip_source_t* source, bool deflate) {
    // A null source means the libzip source call failed and left its error on the archive, which
    // fail reads.
    if (!source) return fail();
    const zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // On failure zip_file_add does not take the source, so it is freed here; on success the
      // archive owns it.
      zip_source_free(source);
      return fail();
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // Deflated entries use the highest level, 9; stored entries pass 0.
    if (zip_set_file_compression(zip_, entry, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) < 0) fail();
  }

  zip_t* zip_ = nullptr;
  ErrorCode code_ = kNoError;
};

}  // namespace

ErrorCode packProjectArchive(const std::filesystem::path& projectFolder, const String& name,
                             const std::vector<std::filesystem::path>& written, const std::filesystem::path& archive) {
  // The project's own files by their place inside it.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files;  // (relative, full)
  for (const std::filesystem::path& file : written) {
    // An empty result (no relative path exists) or a leading ".." means the file lies outside the
    // folder. With folder /p, /p/LIBRARY/a.xml gives "LIBRARY/a.xml", and /q/b.xml gives
    // "../q/b.xml", which is skipped.
    std::filesystem::path relative = file.lexically_relative(projectFolder);
    if (relative.empty() || *relative.begin() == "..") continue;
    files.emplace_back(std::move(relative), file);
  }
  // Removing the match keeps the final loop from adding the file a second time. A missing file
  // yields an empty path.
  auto take = [&files](const std::filesystem::path& relative) {
    for (auto it = files.begin(); it != files.end(); ++it)
      if (it->first == relative) {
        std::filesystem::path full = it->second;
        files.erase(it);
        return full;
      }
    return std::filesystem::path();
  };

  Archive zip(archive);
  // The marker "<name>.xfl" is looked up at the project's top level and stored uncompressed.
  const std::filesystem::path marker = take(std::filesystem::path((name + u".xfl").view()));
  if (!marker.empty()) zip.addFile(entryName(marker.filename()), marker, false);
  // The LIBRARY folder entry is added even when no library file was written.
  zip.addFolder("LIBRARY");
  const std::filesystem::path metadata = take(std::filesystem::path("META-INF") / "metadata.xml");
  if (!metadata.empty()) zip.addFolder("META-INF");
  for (const char* first : {"DOMDocument.xml", "META-INF/metadata.xml", "PublishSettings.xml"}) {
    const std::filesystem::path relative(first);
    // The metadata was already taken out above, and a second take would find nothing, so the saved
    // path is reused.
    const std::filesystem::path full = relative == "META-INF/metadata.xml" ? metadata : take(relative);
    if (!full.empty()) zip.addFile(entryName(relative), full, true);
  }
  // Whatever remains keeps the order it was written in, compressed or not by its extension.
  for (const auto& [relative, full] : files) zip.addFile(entryName(relative), full, isDeflated(relative));
  // zip_source_buffer is given 0 for freep, so libzip does not free the text. The text has to stay
  // valid until close, which kMimeType, a constant, does.
  zip.addText("mimetype", kMimeType);
  // Files are read only now, so a failure to read any of them is reported by this call.
  return zip.close();
}

}  // namespace orvex
