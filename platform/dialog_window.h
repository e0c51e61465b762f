// The import dialog's window as the platform provides it: controls with
// texts, message boxes, choosers, a progress band, posted messages. The
// dialog's behaviour lives in a controller (DialogEvents) that knows no
// window system; Windows shows it as a real dialog, POSIX systems as a form
// on the controlling terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::platform {

// Message box types and results; the values are those of the Windows API.
inline constexpr uint32_t kBoxOk = 0x00;
inline constexpr uint32_t kBoxOkCancel = 0x01;
inline constexpr uint32_t kIconError = 0x10;
inline constexpr uint32_t kIconQuestion = 0x20;
inline constexpr uint32_t kIconWarning = 0x30;
inline constexpr uint32_t kIconInformation = 0x40;
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;

// Messages posted to the dialog (WM_USER + 1, WM_USER + 2).
inline constexpr uint32_t kMessageImportFinished = 0x0400 + 1;
inline constexpr uint32_t kMessageImportProgress = 0x0400 + 2;
// The message that ends an update check: on Windows the window message
// registered under the extension's fixed name, elsewhere a constant.
uint32_t updateCheckMessage();

// What the about box shows.
struct AboutText {
  std::u16string productName;
  std::u16string productVersion;
  std::u16string legalNotice;
  std::u16string homePage;
  std::u16string supportAddress;
};

class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  virtual std::u16string text(int controlId) const = 0;
  virtual void setText(int controlId, std::u16string_view text) = 0;
  virtual void setCaption(std::u16string_view caption) = 0;
  virtual void centreOnParent() = 0;
  // Shows or hides the progress band (status text and bar); the window
  // grows or shrinks by the band's height.
  virtual void showProgressBand(bool shown) = 0;
  // Position of the progress bar, 0 to 100.
  virtual void setProgress(int percent) = 0;

  // A message box owned by this window; returns kResultOk or kResultCancel.
  virtual int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) = 0;
  // The file-open chooser; `filter` is "Name|pattern|...||". Empty when the
  // user gives up.
  virtual std::optional<std::u16string> chooseFile(std::u16string_view filter) = 0;
  // The folder chooser, opening at `initialFolder` when it is not empty.
  virtual std::optional<std::u16string> chooseFolder(std::u16string_view title,
                                                     std::u16string_view initialFolder) = 0;
  virtual void showAbout(const AboutText& about) = 0;
  // Opens `url` in the user's browser; false when that could not be started.
  virtual bool openUrl(std::u16string_view url) = 0;

  // Ends the modal loop with `result` as the dialog's result.
  virtual void end(int result) = 0;
  // Queues `message` for the dialog's thread. Safe to call from any thread
  // while the window exists; the dialog receives it through
  // DialogEvents::onPosted.
  virtual void post(uint32_t message, intptr_t param) = 0;
};

// What the platform calls on the dialog's thread.
class DialogEvents {
 public:
  virtual ~DialogEvents() = default;
  virtual void onInit(DialogWindow& window) = 0;
  // A button or link (its control id), or kResultOk / kResultCancel for the
  // window's own closing commands (Enter on no button, Escape, close box).
  virtual void onCommand(int id) = 0;
  virtual void onPosted(uint32_t message, intptr_t param) = 0;
  // The window is going away; nothing may be posted to it any more.
  virtual void onDestroy() = 0;
};

// Runs the import dialog modally, owned by the active window. Returns the
// result given to end(), or kResultCancel when no dialog can be shown (no
// window system, no terminal).
int runImportDialog(DialogEvents& events);

// A message box with no owner window.
int showMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type);

}  // namespace orvex::platform
