// The import dialog's behaviour: the two entries and their checks, the
// worker of one import and its progress, the success question, closing
// while an import runs, the saved output folder, the about box and the
// update check's outcome. The window itself comes from the platform
// (platform/dialog_window.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/app_info.h"
#include "host/import_thread.h"
#include "platform/dialog_window.h"

namespace orvex {

// The settings names of the saved output folder.
inline constexpr char16_t kRecentlyKey[] = u"Recently";
inline constexpr char16_t kSaveFolderValue[] = u"Save Folder";

class MainDialog final : public platform::DialogEvents {
 public:
  explicit MainDialog(AppInfo& app) : app_(app) {}
  ~MainDialog() override;
  MainDialog(const MainDialog&) = delete;
  MainDialog& operator=(const MainDialog&) = delete;

  // Shows the dialog modally. kResultOk means an import succeeded and the
  // user wants to open it: resultPath() is its project marker file.
  int run();
  const std::filesystem::path& resultPath() const { return resultPath_; }
  bool importRunning() const { return importThread_ != nullptr; }

  void onInit(platform::DialogWindow& window) override;
  void onCommand(int id) override;
  void onPosted(uint32_t message, intptr_t param) override;
  void onDestroy() override;

 private:
  void browse();
  void selectFolder();
  void importOrCancel();
  void close(int result);
  void onProgress();
  void onFinished();
  void onUpdateChecked(intptr_t completed);
  void showProgressBand(bool shown);
  void openWebAddress(const String& url);
  void endImport();

  AppInfo& app_;
  platform::DialogWindow* window_ = nullptr;
  std::unique_ptr<ImportThread> importThread_;
  std::filesystem::path resultPath_;
  bool progressShown_ = true;  // the window starts with the band shown
};

// "file:///" + `path` with forward slashes, as the host opens it (a POSIX
// path, which starts with a slash already, gets "file://").
String fileUri(const std::filesystem::path& path);

}  // namespace orvex
