/*
 * Handles the import dialog's events. onInit binds the window, restores the saved output folder,
 * makes the window the owner of message boxes and starts the update check. onCommand dispatches
 * the buttons, and onPosted routes the messages posted by the worker and the update check. At most
 * one import runs, held in importThread_: importOrCancel checks the entries and starts it,
 * onProgress and onFinished consume its messages, and endImport cancels and joins it from close,
 * onDestroy and the destructor. Once onDestroy has cleared window_, every handler does nothing.
 */
#include "host/main_dialog.h"

#include <algorithm>

#include "host/update_reply.h"
#include "platform/file.h"
#include "platform/system_error.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"

namespace orvex {
namespace {

using platform::kBoxOk;
using platform::kBoxOkCancel;
using platform::kIconInformation;
using platform::kIconQuestion;
using platform::kIconWarning;
using platform::kResultCancel;
using platform::kResultOk;

// Tabs, line breaks and the ideographic space U+3000 count as well, so a pasted path loses its
// surrounding whitespace.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000; }

std::u16string trimmed(std::u16string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

// On Windows both slash kinds separate folders; elsewhere only '/' does.
bool isSeparator(char16_t c) {
#ifdef _WIN32
  return c == u'\\' || c == u'/';
#else
  return c == u'/';
#endif
}

// Trailing separators go, except the one of a root ("C:\", "/").
std::u16string withoutTrailingSeparator(std::u16string folder) {
  while (folder.size() > 1 && isSeparator(folder.back()) && folder[folder.size() - 2] != u':') folder.pop_back();
  // Example: "D:\movies\\" becomes "D:\movies". "C:\" stays as it is because a ':' precedes its
  // separator, and "/" stays because it is a single character.
  return folder;
}

}  // namespace

MainDialog::~MainDialog() {
  // A worker still running (the window went away without a closing
  // command) is stopped before the dialog's state goes.
  endImport();
}

int MainDialog::run() { return platform::runImportDialog(*this); }

void MainDialog::onInit(platform::DialogWindow& window) {
  window_ = &window;
  window.setCaption(app_.productName.view());
  showProgressBand(false);
  // Only a non-empty saved folder replaces the entry's text.
  if (auto folder = app_.settings().readText(kRecentlyKey, kSaveFolderValue); folder && !folder->empty())
    window.setText(IDC_OUTPUT_FOLDER, *folder);
  window.centreOnParent();
  // From here on, message boxes are owned by this window; onDestroy clears the owner only if it
  // still points here.
  app_.messageOwner = &window;
  app_.updateCheck().start(app_.updateCheckAddress().view(), &window);
}

void MainDialog::onDestroy() {
  // The worker posts to this window, so it is stopped before the window is forgotten.
  endImport();
  if (window_) {
    app_.updateCheck().forgetWindow(window_);
    if (app_.messageOwner == window_) app_.messageOwner = nullptr;
  }
  window_ = nullptr;
}

void MainDialog::onCommand(int id) {
  if (!window_) return;
  switch (id) {
    case IDC_BROWSE:
      browse();
      break;
    case IDC_SELECT_FOLDER:
      selectFolder();
      break;
    case IDC_IMPORT:
      importOrCancel();
      break;
    case IDC_ABOUT:
      window_->showAbout({app_.productName.toStdString(), app_.productVersion.toStdString(),
                          app_.legalNotice.toStdString(), app_.homePageAddress().toStdString(),
                          app_.supportAddress().toStdString()});
      break;
    case IDC_CHECK_UPDATES:
      openWebAddress(app_.updateCheckAddress());
      break;
    // OK and Cancel both go through close(), which asks first while an import runs.
    case kResultOk:
    case kResultCancel:
      close(id);
      break;
    default:
      break;
  }
}

void MainDialog::onPosted(uint32_t message, intptr_t param) {
  if (!window_) return;
  if (message == platform::kMessageImportProgress)
    onProgress();
  else if (message == platform::kMessageImportFinished)
    onFinished();
  else if (message == platform::updateCheckMessage())
    onUpdateChecked(param);
}

void MainDialog::browse() {
  // When the chooser is cancelled, the entry keeps its text.
  if (auto file = window_->chooseFile(String::load(ids::kSwfFileFilter).view())) window_->setText(IDC_SWF_PATH, *file);
}

void MainDialog::selectFolder() {
  // The saved folder, or an empty one, opens the chooser. A chosen folder is saved at once,
  // whether or not an import follows.
  const std::u16string saved = app_.settings().readText(kRecentlyKey, kSaveFolderValue).value_or(u"");
  if (auto folder = window_->chooseFolder(String::load(ids::kSelectOutputFolderTitle).view(), saved)) {
    window_->setText(IDC_OUTPUT_FOLDER, *folder);
    app_.settings().writeText(kRecentlyKey, kSaveFolderValue, *folder);
  }
}

void MainDialog::importOrCancel() {
  // While an import runs, the same button reads Cancel. It only sets the flag: the worker stops at
  // its next report, and onFinished restores the button.
  if (importThread_) {
    importThread_->requestCancel();
    return;
  }
  const std::u16string swfPath = trimmed(window_->text(IDC_SWF_PATH));
  if (swfPath.empty()) {
    app_.showMessage(ids::kMsgSelectImportFile, kBoxOk | kIconInformation);
    return;
  }
  const std::u16string folder = withoutTrailingSeparator(trimmed(window_->text(IDC_OUTPUT_FOLDER)));
  if (folder.empty()) {
    app_.showMessage(ids::kMsgSelectOutputFolder, kBoxOk | kIconInformation);
    return;
  }
  // A file in the way stops the import. A missing folder is created, parents included, only after
  // the user agrees.
  switch (platform::pathKind(folder)) {
    case platform::PathKind::Folder:
      break;
    case platform::PathKind::File:
      app_.showFormattedMessage(ids::kMsgFileExists, folder, kBoxOk | kIconWarning);
      return;
    case platform::PathKind::Missing: {
      if (app_.showFormattedMessage(ids::kMsgCreateFolder, folder, kBoxOkCancel | kIconQuestion) != kResultOk)
        return;
      if (const ErrorCode code = platform::createFolders(folder); code != kNoError) {
        app_.showSystemError(code);
        return;
      }
      break;
    }
  }

  // The thread waits at its gate until resume() at the end, so no part of the import runs before
  // importThread_ holds it and the button reads Cancel.
  auto worker = std::make_unique<ImportThread>();
  if (const ErrorCode code = worker->start(window_, swfPath, folder); code != kNoError) {
    app_.showSystemError(code);
    return;
  }
  importThread_ = std::move(worker);
  window_->setText(IDC_IMPORT, String::load(ids::kCancelButton).view());
  window_->setText(IDC_STATUS, String::load(ids::kParsingSwfFile).view());
  window_->setProgress(0);
  showProgressBand(true);
  importThread_->resume();
}

void MainDialog::onProgress() {
  if (!importThread_) return;  // a report that came after the worker was gone
  const ImportThread::Progress progress = importThread_->takeProgress();
  if (!progress.text.empty()) window_->setText(IDC_STATUS, progress.text);
  // A report without a total changes only the text.
  if (const int percent = progressPercent(progress.current, progress.total); percent >= 0)
    window_->setProgress(percent);
}

void MainDialog::onFinished() {
  if (!importThread_) return;
  window_->setText(IDC_IMPORT, String::load(ids::kImportButton).view());
  showProgressBand(false);
  // The worker has stored its result before posting, and posts nothing
  // after it: it can be joined and deleted now, before the question.
  importThread_->join();
  // A cancel asked after the work completed still counts as a failure, so that import ends without
  // the question.
  const bool succeeded = !importThread_->cancelRequested() && importThread_->resultCode() == kNoError;
  const std::filesystem::path result = importThread_->resultPath();
  const std::vector<std::u16string> warnings = importThread_->resultWarnings();
  // The results are copied out first, because reset() deletes the worker.
  importThread_.reset();
  if (!succeeded) return;
  resultPath_ = result;
  // Parts of the movie that could not be decoded are named in the question:
  // the count and the first of them.
  const int answer =
      warnings.empty()
          ? app_.showFormattedMessage(ids::kMsgImportSucceeded, resultPath_.u16string(), kBoxOkCancel | kIconQuestion)
          : app_.showFormattedMessage(ids::kMsgImportWarnings,
                                      {resultPath_.u16string(), static_cast<int64_t>(warnings.size()), warnings[0]},
                                      kBoxOkCancel | kIconWarning);
  // OK ends the dialog with kResultOk, so run() returns it and resultPath() names the project.
  // Cancel leaves the dialog open for another import.
  if (answer == kResultOk) window_->end(kResultOk);
}

void MainDialog::close(int result) {
  if (importThread_) {
    // Answering Cancel keeps both the dialog and the import running.
    if (app_.showMessage(ids::kMsgImportRunning, kBoxOkCancel | kIconQuestion) != kResultOk) return;
    endImport();  // the worker may have finished meanwhile
  }
  window_->end(result);
}

void MainDialog::endImport() {
  if (!importThread_) return;
  // join() waits only until the worker's next report or its end. The finished message it may still
  // post is ignored, because importThread_ is empty by then.
  importThread_->requestCancel();
  importThread_->join();
  importThread_.reset();
}

void MainDialog::onUpdateChecked(intptr_t completed) {
  // A zero parameter means the check did not complete, so nothing is shown.
  if (!completed) return;
  const UpdateCheck::Result result = app_.updateCheck().result();
  if (!result.available) return;
  if (app_.showFormattedMessage(ids::kMsgNewerVersion, result.newestVersion, kBoxOkCancel | kIconInformation) ==
      kResultOk)
    openWebAddress(String(result.downloadAddress));
}

void MainDialog::openWebAddress(const String& url) {
  // The update reply is not authenticated: only web addresses go to the
  // browser, never a file, a program or another scheme's handler.
  if (isWebAddress(url.view())) window_->openUrl(url.view());
}

void MainDialog::showProgressBand(bool shown) {
  // A call with the band already in the requested state never reaches the window.
  if (progressShown_ == shown) return;
  progressShown_ = shown;
  window_->showProgressBand(shown);
}

String fileUri(const std::filesystem::path& path) {
  std::u16string text = path.u16string();
  std::replace(text.begin(), text.end(), u'\\', u'/');
  String uri(text.starts_with(u'/') ? u"file://" : u"file:///");
  uri.append(text);
  return uri;
}

}  // namespace orvex
