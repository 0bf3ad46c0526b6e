#include "platform/forms/Forms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/TaskModal.h"
#include "platform/forms/FormRules.h"
#ifdef _WIN32
#include "platform/forms/WideFileDialog.h"
#endif

TApplication Application;

namespace {

constexpr int MaxFileName = 4096;
// Form descriptions give sizes at this resolution, in dots per inch.
constexpr int DesignDpi = USER_DEFAULT_SCREEN_DPI;

// Dialog navigation sends IDOK (1) for Return when no button is focused and
// IDCANCEL (2) for Escape; the buttons' ids stay clear of both.
constexpr intptr_t FirstButtonId = 100;

// Every form that has a window, for the loop's dialog navigation.
std::vector<TForm*> LiveForms;

HINSTANCE ModuleInstance() {
  return GetModuleHandleA(nullptr);
}

void RegisterFormClass(const char* className) {
  static std::set<std::string> registered;
  if (!registered.insert(className).second) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FormWindowProc;
  windowClass.hInstance = ModuleInstance();
  windowClass.hIcon = Application.Icon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
}

DWORD FormStyle(const TFormDescription& description) {
  DWORD style = WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (description.SystemMenu) style |= WS_SYSMENU;
  if (description.BorderStyle == TFormBorderStyle::Sizeable)
    style |= WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  return style;
}

DWORD FormExStyle(const TFormDescription& description) {
  DWORD exStyle = 0;
  if (description.BorderStyle == TFormBorderStyle::ToolWindow) exStyle |= WS_EX_TOOLWINDOW;
  if (description.StayOnTop) exStyle |= WS_EX_TOPMOST;
  return exStyle;
}

// The Win32 filter "Name\0pattern\0...\0\0" of a "Name|pattern|..." filter.
std::string Win32Filter(const std::string& filter) {
  std::string converted = filter;
  std::replace(converted.begin(), converted.end(), '|', '\0');
  return converted + std::string(2, '\0');
}

// "*.zto", ".zto" and "zto" all mean the extension "zto".
std::string BareExtension(const std::string& defaultExt) {
  const size_t dot = defaultExt.find_last_of('.');
  std::string bare = dot == std::string::npos ? defaultExt : defaultExt.substr(dot + 1);
  return bare.find_first_of("*?") == std::string::npos ? bare : "";
}

// A size given at 96 dots per inch, at dpi; halves round away from zero.
int AtDpi(int size, int dpi) {
  return static_cast<int>(std::lround(static_cast<double>(size) * dpi / DesignDpi));
}

// The resolution of the screen that a new window opens on.
int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  if (screen == nullptr) return DesignDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : DesignDpi;
}

HFONT CreateFontAtDpi(const TFontDescription& font, int dpi) {
  return CreateFontA(AtDpi(font.Height, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                     0, 0, font.Name);
}

void PlaceAtDpi(HWND window, int left, int top, int width, int height, int dpi) {
  SetWindowPos(window, nullptr, AtDpi(left, dpi), AtDpi(top, dpi), AtDpi(width, dpi),
               AtDpi(height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form == nullptr && message == WM_CREATE) {
    form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (form != nullptr) {
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
      form->Handle = window;
    }
  }
  if (form == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return form->WndProc(message, wParam, lParam);
  } catch (...) {
    Application.HandleException();
    return 0;
  }
}

// --- Buttons and dialogs

void TBitBtn::Click() {
  if (OnClick != nullptr) (Form->*OnClick)(this);
}

bool TOpenDialog::Execute() {
  const std::string filter = Win32Filter(Filter);
  const std::string extension = BareExtension(DefaultExt);
  std::vector<char> file(MaxFileName, '\0');
  FileName.copy(file.data(), file.size() - 1);

  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = Form != nullptr ? Form->Handle : nullptr;
  request.lpstrFilter = filter.c_str();
  request.nFilterIndex = static_cast<DWORD>(FilterIndex);
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<DWORD>(file.size());
  request.Flags = Options;
  request.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  BOOL chosen = FALSE;
  RunTaskModal([&] { chosen = RunDialog(request); });
  if (!chosen) {
    // A name that the dialog cannot hand back whole is an error, not a
    // cancel; FileName keeps the last name that could be used.
    const DWORD error = CommDlgExtendedError();
    if (error == FNERR_INVALIDFILENAME || error == FNERR_BUFFERTOOSMALL)
      throw EDialogError("Invalid filename");
    return false;
  }
  FileName = file.data();
  FilterIndex = static_cast<int>(request.nFilterIndex);
  return true;
}

// On Windows the wide dialogs, which return names outside the ANSI code
// page; elsewhere the layer's narrow names already speak UTF-8.
BOOL TOpenDialog::RunDialog(OPENFILENAMEA& request) {
#ifdef _WIN32
  return RunWideFileDialog(request, GetOpenFileNameW);
#else
  return GetOpenFileNameA(&request);
#endif
}

BOOL TSaveDialog::RunDialog(OPENFILENAMEA& request) {
#ifdef _WIN32
  return RunWideFileDialog(request, GetSaveFileNameW);
#else
  return GetSaveFileNameA(&request);
#endif
}

// --- Forms

TForm::~TForm() {
  LiveForms.erase(std::remove(LiveForms.begin(), LiveForms.end(), this), LiveForms.end());
  if (Handle != nullptr) {
    SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
    DestroyWindow(Handle);
  }
  if (Font != nullptr) DeleteObject(Font);
}

void TForm::LoadFromDescription(const TFormDescription& description) {
  Name = description.Name;
  OnCloseQuery = description.OnCloseQuery;
  Dpi = ScreenDpi();
  FontLayout = description.Font;
  Font = CreateFontAtDpi(FontLayout, Dpi);
  CreateFormWindow(description);
  LiveForms.push_back(this);
  CreateButtons(description);
  CreateDialogs(description.OpenDialogs);
  CreateDialogs(description.SaveDialogs);
  if (description.Visible) Show();
}

void TForm::CreateFormWindow(const TFormDescription& description) {
  RegisterFormClass(description.ClassName);
  const DWORD style = FormStyle(description), exStyle = FormExStyle(description);
  RECT frame{0, 0, AtDpi(description.ClientWidth, Dpi), AtDpi(description.ClientHeight, Dpi)};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const HWND window = CreateWindowExA(
      exStyle, description.ClassName, description.Caption, style, CW_USEDEFAULT, CW_USEDEFAULT,
      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, ModuleInstance(), this);
  // The create message has tied the window to this form (FormWindowProc).
  if (window == nullptr) throw std::runtime_error("Error creating window");
}

// Controls are created in tab order, which is the order that Tab visits.
void TForm::CreateButtons(const TFormDescription& description) {
  std::vector<TButtonDescription> buttons = description.Buttons;
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const auto& a, const auto& b) { return a.TabOrder < b.TabOrder; });
  for (const TButtonDescription& entry : buttons) {
    auto button = std::make_unique<TBitBtn>();
    button->Name = entry.Name;
    button->Caption = entry.Caption;
    button->Form = this;
    button->OnClick = entry.OnClick;
    const auto id = FirstButtonId + static_cast<intptr_t>(OwnedButtons.size());
    button->Handle = CreateWindowExA(0, "BUTTON", entry.Caption,
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     AtDpi(entry.Left, Dpi), AtDpi(entry.Top, Dpi),
                                     AtDpi(entry.Width, Dpi), AtDpi(entry.Height, Dpi), Handle,
                                     reinterpret_cast<HMENU>(id), ModuleInstance(), nullptr);
    SendMessageA(button->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    this->*entry.Field = button.get();
    OwnedButtons.push_back(std::move(button));
  }
  ButtonLayout = buttons;
}

// The buttons and the font at a new resolution; the caller sizes the form.
void TForm::ApplyDpi(int dpi) {
  Dpi = dpi;
  const HFONT previous = Font;
  Font = CreateFontAtDpi(FontLayout, Dpi);
  for (size_t i = 0; i < OwnedButtons.size(); ++i) {
    const TButtonDescription& entry = ButtonLayout[i];
    PlaceAtDpi(OwnedButtons[i]->Handle, entry.Left, entry.Top, entry.Width, entry.Height, Dpi);
    SendMessageA(OwnedButtons[i]->Handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
  }
  if (previous != nullptr) DeleteObject(previous);
}

template <class TDialog>
void TForm::CreateDialogs(const std::vector<TDialogDescription<TDialog>>& descriptions) {
  for (const TDialogDescription<TDialog>& entry : descriptions) {
    auto dialog = std::make_unique<TDialog>();
    dialog->Name = entry.Name;
    dialog->Filter = entry.Filter;
    dialog->DefaultExt = entry.DefaultExt;
    dialog->Form = this;
    this->*entry.Field = dialog.get();
    OwnedDialogs.push_back(std::move(dialog));
  }
}

void TForm::Show() {
  ShowWindow(Handle, SW_SHOW);
}

void TForm::Close() {
  bool canClose = true;
  if (OnCloseQuery != nullptr) (this->*OnCloseQuery)(this, canClose);
  if (canClose) ShowWindow(Handle, SW_HIDE);
}

// The access letter of a caption: the one after a single "&", lower case.
char AccessKeyOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&')
      return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    ++i;
  }
  return '\0';
}

bool TForm::PressAccessKey(char key) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (const auto& button : OwnedButtons) {
    if (wanted != '\0' && AccessKeyOf(button->Caption) == wanted) {
      button->Click();
      return true;
    }
  }
  return false;
}

TBitBtn* TForm::ButtonOf(HWND control) const {
  for (const auto& button : OwnedButtons)
    if (button->Handle == control) return button.get();
  return nullptr;
}

TBitBtn* TForm::FocusedButton() const {
  return ButtonOf(GetFocus());
}

void TForm::FocusActiveButton() {
  TBitBtn* button = ActiveButton != nullptr ? ActiveButton
                    : OwnedButtons.empty()   ? nullptr
                                             : OwnedButtons.front().get();
  if (button != nullptr) SetFocus(button->Handle);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (TBitBtn* button = ButtonOf(reinterpret_cast<HWND>(lParam))) button->Click();
        return 0;
      }
      break;
    // The branches marked "Windows only" answer messages that only the real
    // API sends; the Linux layer gives its buttons their dialog keys itself
    // and keeps the focus in its own model, so it never sends them.
    //
    // Windows only. Alt+letter presses the button whose caption marks the
    // letter. Default processing hands it to the form as the key of a window
    // menu, which the form has not.
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && PressAccessKey(static_cast<char>(lParam))) return 0;
      break;
    case WM_CLOSE:
      Close();
      return 0;
    // Windows only. Moved to a monitor of another resolution: the controls
    // and the font take the new one, the form the frame that the system
    // suggests.
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wParam));
      const RECT& frame = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle, nullptr, frame.left, frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    // Windows only. As a dialog does, the form keeps the focus on one of its
    // buttons: the one that had it when the form was left, or the first.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE && FocusedButton() != nullptr)
        ActiveButton = FocusedButton();
      break;
    case WM_SETFOCUS:
      FocusActiveButton();
      return 0;
    // Windows only. Return presses the focused button: dialog navigation
    // asks for the default button, and that is the focused one.
    case DM_GETDEFID:
      for (size_t i = 0; i < OwnedButtons.size(); ++i)
        if (OwnedButtons[i].get() == FocusedButton())
          return (FirstButtonId + static_cast<LRESULT>(i)) | (DC_HASDEFID << 16);
      return 0;
  }
  return DefWindowProcA(Handle, message, wParam, lParam);
}

// --- The application

std::string TitleFromProgramFileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string title = path.substr(slash == std::string::npos ? 0 : slash + 1);
  title = title.substr(0, title.find('.'));
  for (size_t i = 1; i < title.size(); ++i)
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  return title;
}

std::string ExceptionBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void TApplication::Initialize() {
  char path[MaxFileName];
  if (GetModuleFileNameA(nullptr, path, sizeof path) != 0) Title = TitleFromProgramFileName(path);
}

// Task-modal: every window of the program is disabled while the box is open.
void TApplication::ShowException(const std::exception& error) {
  RunTaskModal([&] {
    MessageBoxA(nullptr, ExceptionBoxText(error.what()).c_str(), Title.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
  });
}

bool TApplication::IsFormMessage(MSG& msg) {
  for (TForm* form : LiveForms)
    if (IsDialogMessageA(form->Handle, &msg)) return true;
  return false;
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}
