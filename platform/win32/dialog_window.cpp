// The import dialog on Windows: a modal dialog from the IDD_IMPORT
// template, with the few window classes it needs written on plain Win32:
// colour bands behind groups of controls, link statics, the progress band
// that appears and disappears, tooltips; plus message boxes, the file and
// folder choosers and the about box.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <array>
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/url_opener.h"
#include "platform/win32/module.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "resources/string_table.h"

namespace orvex::platform {
namespace {

// Copies each UTF-16 unit into a wchar_t, which is 16 bits on Windows, so the text passes through
// unchanged.
std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
// Reads `length` wchar_t units as char16_t; both types are 16 bits on Windows.
std::u16string narrow16(const wchar_t* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// Maps the child's screen rectangle into the dialog's client coordinates. Passing the RECT as two
// POINTs converts both corners in one call.
RECT childRect(HWND dialog, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Edges are inclusive, so a control that touches the band's border still counts as inside.
bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A static control painted as a coloured area; statics lying inside it take
// its background and text colour.
struct Band {
  // The id of the static control whose rectangle defines the band.
  int id;
  // When true, statics inside the band draw their text with a transparent background. The band
  // static itself stays opaque.
  bool transparentText;
  COLORREF background;
  COLORREF text;
  // Created in initialise() from background and deleted in the Win32Dialog destructor.
  HBRUSH brush = nullptr;
  // Cleared while the progress band is hidden, so bandOf() stops matching controls against it.
  bool shown = true;
};

// Link statics: a hand cursor over them; the dialog colours and underlines
// them and gets their clicks as STN_CLICKED.
LRESULT CALLBACK linkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Holds the static's original window procedure, kept in GWLP_USERDATA by makeLink. Every message
  // except WM_SETCURSOR is forwarded to it.
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_SETCURSOR) {
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
    return TRUE;
  }
  return CallWindowProcW(previous, window, message, wParam, lParam);
}

void makeLink(HWND link, HFONT underlined) {
  if (!link) return;
  // SS_NOTIFY is what makes a static send STN_CLICKED to its parent.
  SetWindowLongPtrW(link, GWL_STYLE, GetWindowLongPtrW(link, GWL_STYLE) | SS_NOTIFY);
  // The inner call installs linkProc and returns the previous procedure, which the outer call
  // stores for linkProc to forward to.
  SetWindowLongPtrW(link, GWLP_USERDATA, SetWindowLongPtrW(link, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(linkProc)));
  // The control does not take ownership of the font. The code that created it deletes it: the
  // dialog's destructor, or the about box on WM_DESTROY.
  if (underlined) SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(underlined), FALSE);
}

// Copies the dialog's font with lfUnderline set. The caller owns the new font. Returns null when
// WM_GETFONT gives no font or its description cannot be read.
HFONT underlinedFont(HWND dialog) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  if (!font || !GetObjectW(font, sizeof description, &description)) return nullptr;
  description.lfUnderline = TRUE;
  return CreateFontIndirectW(&description);
}

void centreWindow(HWND window) {
  RECT area;
  // Centres over the owner when it is visible, otherwise over the desktop work area.
  HWND parent = GetWindow(window, GW_OWNER);
  if (!parent || !IsWindowVisible(parent) || !GetWindowRect(parent, &area))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  RECT self;
  GetWindowRect(window, &self);
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  // For example, an area 1920 pixels wide and a window 400 pixels wide give x = 760.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT colourLink(HDC dc, bool onDark) {
  SetBkMode(dc, TRANSPARENT);
  // Light blue on dark bands and darker blue on light ones. The caller supplies the background
  // brush.
  SetTextColor(dc, onDark ? RGB(140, 200, 255) : RGB(0, 102, 204));
  return 0;
}

// The about box: product name, version, legal notice, two links.
INT_PTR CALLBACK aboutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // lParam is the AboutText from showAbout. It is stored in DWLP_USER for WM_COMMAND and stays
      // valid because DialogBoxParamW is modal.
      const auto* about = reinterpret_cast<const AboutText*>(lParam);
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      SetWindowTextW(window, wide(about->productName).c_str());
      SetDlgItemTextW(window, IDC_ABOUT_NAME, wide(about->productName).c_str());
      SetDlgItemTextW(window, IDC_ABOUT_VERSION, wide(about->productVersion).c_str());
      SetDlgItemTextW(window, IDC_ABOUT_LEGAL, wide(about->legalNotice).c_str());
      SetDlgItemTextW(window, IDC_ABOUT_HOME_PAGE, wide(about->homePage).c_str());
      SetDlgItemTextW(window, IDC_ABOUT_SUPPORT, wide(about->supportAddress).c_str());
      HFONT font = underlinedFont(window);
      // Kept as a window property so that WM_DESTROY can find and delete the font.
      SetPropW(window, L"LinkFont", font);
      makeLink(GetDlgItem(window, IDC_ABOUT_HOME_PAGE), font);
      makeLink(GetDlgItem(window, IDC_ABOUT_SUPPORT), font);
      centreWindow(window);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id == IDC_ABOUT_HOME_PAGE || id == IDC_ABOUT_SUPPORT) {
        colourLink(reinterpret_cast<HDC>(wParam), false);
        // Returning a brush makes the dialog manager paint the background with it. FALSE leaves
        // the other statics to default painting.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      }
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const auto* about = reinterpret_cast<const AboutText*>(GetWindowLongPtrW(window, DWLP_USER));
      // The null check covers a command that arrives before DWLP_USER is set.
      if ((id == IDC_ABOUT_HOME_PAGE || id == IDC_ABOUT_SUPPORT) && HIWORD(wParam) == STN_CLICKED && about) {
        openUrlInBrowser(id == IDC_ABOUT_HOME_PAGE ? about->homePage : about->supportAddress);
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL) {
        // The id becomes DialogBoxParamW's return value.
        EndDialog(window, id);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      // RemovePropW returns the stored handle, or null when no font was created.
      if (HANDLE font = RemovePropW(window, L"LinkFont")) DeleteObject(font);
      return FALSE;
    default:
      return FALSE;
  }
}

// The folder chooser opens at the given folder.
int CALLBACK folderChooserProc(HWND window, UINT message, LPARAM, LPARAM data) {
  // data is the initial folder string from chooseFolder. With wParam TRUE it is taken as a path,
  // not an item list.
  if (message == BFFM_INITIALIZED && data) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

class Win32Dialog final : public DialogWindow {
 public:
  // events_ is kept by reference and called until WM_DESTROY, so it must outlive run().
  explicit Win32Dialog(DialogEvents& events) : events_(events) {}
  ~Win32Dialog() override {
    for (Band& band : bands_)
      if (band.brush) DeleteObject(band.brush);
    if (linkFont_) DeleteObject(linkFont_);
  }

  int run() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Blocks in the dialog's own message loop until EndDialog. `this` arrives as lParam of
    // WM_INITDIALOG.
    const INT_PTR result = DialogBoxParamW(moduleHandle(), MAKEINTRESOURCEW(IDD_IMPORT), GetActiveWindow(),
                                           &Win32Dialog::proc, reinterpret_cast<LPARAM>(this));
    // -1: the dialog could not be created (no window station, no template).
    return result == -1 ? kResultCancel : static_cast<int>(result);
  }

  std::u16string text(int controlId) const override {
    HWND control = GetDlgItem(window_, controlId);
    // A missing control and empty text both give an empty string. The buffer leaves room for the
    // terminating null.
    const int length = control ? GetWindowTextLengthW(control) : 0;
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextW(control, buffer.data(), length + 1);
    // GetWindowTextW may copy fewer characters than the length it reported, so only those are
    // kept.
    return narrow16(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
  }
  void setText(int controlId, std::u16string_view text) override {
    SetDlgItemTextW(window_, controlId, wide(text).c_str());
  }
  void setCaption(std::u16string_view caption) override { SetWindowTextW(window_, wide(caption).c_str()); }
  void centreOnParent() override { centreWindow(window_); }

  void showProgressBand(bool shown) override {
    Band* band = findBand(IDC_BAND_PROGRESS);
    HWND bandWindow = GetDlgItem(window_, IDC_BAND_PROGRESS);
    // Returning on an unchanged state keeps repeated calls from shifting the controls twice.
    if (!band || !bandWindow || band->shown == shown) return;
    band->shown = shown;
    const RECT area = childRect(window_, bandWindow);
    const int height = area.bottom - area.top;
    // For example, a band 40 pixels high moves the controls below it up by 40 when hidden and down
    // by 40 when shown. The window shrinks or grows by the same amount.
    const int shift = shown ? height : -height;
    // Hidden, the controls below the band sit where it was; shown, they
    // sit below it again.
    const LONG below = shown ? area.top : area.bottom;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const RECT r = childRect(window_, child);
      // Controls inside the band's rectangle are shown or hidden with it. While hidden they are
      // not moved, so they are still inside when the band is shown again.
      if (child == bandWindow || inside(r, area)) {
        ShowWindow(child, shown ? SW_SHOW : SW_HIDE);
      } else if (r.top >= below) {
        SetWindowPos(child, nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    RECT frame;
    GetWindowRect(window_, &frame);
    // Only the height changes. SWP_NOMOVE keeps the window's position.
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaints the whole client area, so the band colours follow the new layout.
    InvalidateRect(window_, nullptr, TRUE);
  }

  // initialise() sets the range to 0..100, so percent is used as it stands.
  void setProgress(int percent) override { SendDlgItemMessageW(window_, IDC_PROGRESS, PBM_SETPOS, percent, 0); }

  int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
    // Returns the id of the button pressed, or 0 when the box could not be shown.
    return MessageBoxW(window_, wide(text).c_str(), wide(caption).c_str(), type);
  }

  std::optional<std::u16string> chooseFile(std::u16string_view filter) override {
    // "Name|pattern||" becomes the chooser's "Name\0pattern\0\0".
    std::wstring filters = wide(filter);
    for (wchar_t& c : filters)
      if (c == L'|') c = L'\0';
    // This extra null, with the string's own terminator, ends the list in two nulls even when the
    // filter has no trailing bars.
    filters.push_back(L'\0');
    // Receives the chosen path. It starts empty, so no file name is proposed.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = GetActiveWindow();
    chooser.lpstrFilter = filters.c_str();
    chooser.nFilterIndex = 1;
    chooser.lpstrFile = file.data();
    chooser.nMaxFile = static_cast<DWORD>(file.size());
    chooser.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // Cancel and error both return false, and both give nothing.
    if (!GetOpenFileNameW(&chooser)) return std::nullopt;
    return narrow16(file.data(), wcslen(file.data()));
  }

  std::optional<std::u16string> chooseFolder(std::u16string_view title, std::u16string_view initialFolder) override {
    // The folder chooser is given a single-threaded apartment on this thread. CoUninitialize runs
    // only after a successful call, and S_FALSE for an already-initialised apartment counts as
    // success.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring caption = wide(title);
    const std::wstring initial = wide(initialFolder);
    BROWSEINFOW chooser{};
    chooser.hwndOwner = window_;
    chooser.lpszTitle = caption.c_str();
    chooser.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    chooser.lpfn = folderChooserProc;
    // With 0, folderChooserProc does nothing. Otherwise it points into `initial`, which lives
    // until the chooser returns.
    chooser.lParam = initial.empty() ? 0 : reinterpret_cast<LPARAM>(initial.c_str());
    std::optional<std::u16string> result;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&chooser)) {
      std::vector<wchar_t> path(32768, L'\0');
      // A chosen item that is not a file-system folder gives no path, and so nothing.
      if (SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT))
        result = narrow16(path.data(), wcslen(path.data()));
      // The item list returned by the chooser belongs to the caller and is freed here whether or
      // not a path came out.
      CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
  }

  void showAbout(const AboutText& about) override {
    // The about box is modal and owned by the dialog, so `about` outlives it; its result is
    // ignored.
    DialogBoxParamW(moduleHandle(), MAKEINTRESOURCEW(IDD_ABOUT), window_, aboutProc,
                    reinterpret_cast<LPARAM>(&about));
  }

  bool openUrl(std::u16string_view url) override { return openUrlInBrowser(url); }

  // The result becomes the value that run() returns.
  void end(int result) override { EndDialog(window_, result); }

  // Queued for the dialog's thread. handle() passes param, which arrives as lParam, on to
  // onPosted.
  void post(uint32_t message, intptr_t param) override { PostMessageW(window_, message, 0, param); }

 private:
  static INT_PTR CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      // Stored before initialise() and onInit run, so messages sent during them already reach
      // handle().
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      auto* self = reinterpret_cast<Win32Dialog*>(lParam);
      self->window_ = window;
      self->initialise();
      self->events_.onInit(*self);
      return TRUE;
    }
    auto* self = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no pointer and get default handling.
    if (!self) return FALSE;
    return self->handle(message, wParam, lParam);
  }

  void initialise() {
    // Title, entries and progress bands. Each band sets transparentText.
    bands_ = {
        Band{IDC_BAND_TITLE, true, RGB(0, 0, 0), RGB(255, 255, 255)},
        Band{IDC_BAND_ENTRIES, true, RGB(0xE7, 0xE7, 0xE7), RGB(0, 0, 0)},
        Band{IDC_BAND_PROGRESS, true, RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    for (Band& band : bands_) band.brush = CreateSolidBrush(band.background);
    // May be null. makeLink then leaves the link's font as it is.
    linkFont_ = underlinedFont(window_);
    makeLink(GetDlgItem(window_, IDC_ABOUT), linkFont_);
    makeLink(GetDlgItem(window_, IDC_CHECK_UPDATES), linkFont_);
    SendDlgItemMessageW(window_, IDC_PROGRESS, PBM_SETRANGE32, 0, 100);
    addTooltip(IDC_BROWSE, ids::kTipSelectImportFile);
    addTooltip(IDC_SELECT_FOLDER, ids::kTipSelectOutputFolder);
  }

  // tooltipTexts_ has two slots, one for each call in initialise(). The tooltip keeps pointers
  // into these strings, so they must live as long as the dialog.
  void addTooltip(int controlId, uint32_t textId) {
    if (!tooltip_) {
      tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, moduleHandle(),
                                 nullptr);
      // Without a tooltip window the controls simply get no tooltip.
      if (!tooltip_) return;
    }
    tooltipTexts_[tooltipCount_] = wide(stringTableEntry(textId));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the control's handle. TTF_SUBCLASS lets the tooltip pick up the
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(window_, controlId));
    tool.lpszText = tooltipTexts_[tooltipCount_].data();
    ++tooltipCount_;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  Band* findBand(int id) {
    for (Band& band : bands_)
      if (band.id == id) return &band;
    return nullptr;
  }

  // The band a control lies in (the control itself when it is one).
  Band* bandOf(HWND control, bool& isBand) {
    isBand = false;
    const int id = GetDlgCtrlID(control);
    if (Band* band = findBand(id)) {
      isBand = true;
      return band;
    }
    // Otherwise this finds the first shown band whose rectangle wholly contains the control;
    // hidden bands are skipped.
    const RECT r = childRect(window_, control);
    for (Band& band : bands_) {
      HWND bandWindow = GetDlgItem(window_, band.id);
      if (band.shown && bandWindow && inside(r, childRect(window_, bandWindow))) return &band;
    }
    return nullptr;
  }

  INT_PTR colour(HDC dc, HWND control) {
    bool isBand = false;
    Band* band = bandOf(control, isBand);
    const int id = GetDlgCtrlID(control);
    // Link statics get link colours on their band's brush, or on the button face when they lie
    // outside every band.
    if (id == IDC_ABOUT || id == IDC_CHECK_UPDATES) {
      // A red component under 128 counts as dark. The title band (0,0,0) gets the light link
      // colour and the entries band (231 red) the darker one.
      colourLink(dc, band && GetRValue(band->background) < 128);
      return reinterpret_cast<INT_PTR>(band ? band->brush : GetSysColorBrush(COLOR_BTNFACE));
    }
    // FALSE leaves controls outside every band to default painting.
    if (!band) return FALSE;
    SetTextColor(dc, band->text);
    // The band static itself keeps an opaque background, so its fill covers its whole rectangle.
    if (band->transparentText && !isBand) SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, band->background);
    return reinterpret_cast<INT_PTR>(band->brush);
  }

  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        return colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
          case IDC_BROWSE:
          case IDC_SELECT_FOLDER:
          case IDC_IMPORT:
          case IDOK:
          case IDCANCEL:
            // Only clicks are forwarded, but other notification codes are still marked handled.
            if (code == BN_CLICKED) events_.onCommand(id);
            return TRUE;
          case IDC_ABOUT:
          case IDC_CHECK_UPDATES:
            if (code == STN_CLICKED) events_.onCommand(id);
            return TRUE;
          default:
            return FALSE;
        }
      }
      case WM_DESTROY:
        // onDestroy runs while the dialog's controls still exist. The tooltip is destroyed
        // afterwards and the pointer cleared.
        events_.onDestroy();
        if (tooltip_) DestroyWindow(tooltip_);
        tooltip_ = nullptr;
        // FALSE lets the dialog manager finish its own destruction.
        return FALSE;
      default:
        if (message == kMessageImportFinished || message == kMessageImportProgress ||
            message == updateCheckMessage()) {
          // The messages queued by post() arrive here, with their param as lParam.
          events_.onPosted(message, lParam);
          return TRUE;
        }
        return FALSE;
    }
  }

  DialogEvents& events_;
  HWND window_ = nullptr;
  // Filled by initialise(). The brushes stay null until then, so the destructor deletes only
  // brushes that were created.
  std::array<Band, 3> bands_{};
  HFONT linkFont_ = nullptr;
  HWND tooltip_ = nullptr;
  std::array<std::wstring, 2> tooltipTexts_;
  size_t tooltipCount_ = 0;
};

}  // namespace

int runImportDialog(DialogEvents& events) {
  // The dialog lives on this stack frame for the whole modal run.
  Win32Dialog dialog(events);
  return dialog.run();
}

int showMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
  const int result = MessageBoxW(GetActiveWindow(), wide(text).c_str(), wide(caption).c_str(), type);
  // MessageBoxW returns 0 when it fails, which becomes kResultCancel. Any other result is the
  // pressed button's id.
  return result == 0 ? kResultCancel : result;
}

}  // namespace orvex::platform
