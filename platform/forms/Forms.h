// A small form library over the Win32 API: a form built from a form
// description, push buttons, the standard open and save dialogs, Show and
// Close with the close query, and the display of an error that escapes an
// event handler. It calls the Win32 names of platform/Win32.h, which on
// Windows the real API serves and elsewhere our own layer, and runs its
// dialogs and its error box task-modally (platform/TaskModal.h); on Windows
// its file dialogs go through the wide functions (WideFileDialog.h).
//
// Sizes and font heights in a form description are given at 96 dots per
// inch; a form scales them to the resolution of the screen it opens on, and
// to a new one when the system reports it (WM_DPICHANGED).
//
// Provides: TForm, TBitBtn (without a picture), TOpenDialog, TSaveDialog,
// TApplication and its one instance Application, and the dialog navigation
// of the forms' keyboard (Tab, access letters, Return and Space on the
// focused button) for the program's own loop. Does not provide: an
// application message loop (the program's own loop dispatches the form's
// messages), owned or modal forms, other controls, or pictures on buttons.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Win32.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  std::string Name;
};

class TForm;

// Event handlers are methods of the form class that a description names.
using TNotifyEvent = void (TForm::*)(TObject* Sender);
using TCloseQueryEvent = void (TForm::*)(TObject* Sender, bool& CanClose);

// A push button; its caption marks the access letter with "&".
class TBitBtn : public TComponent {
 public:
  HWND Handle = nullptr;
  std::string Caption;
  TForm* Form = nullptr;
  TNotifyEvent OnClick = nullptr;

  // Runs OnClick, as a press of the button does.
  void Click();
};

// An error of a standard dialog: the name the user chose cannot be handed
// back (too long for it, say). Its message is the runtime's for an invalid
// file name, "Invalid filename".
class EDialogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The standard open-file dialog.
class TOpenDialog : public TComponent {
 public:
  // "Name|pattern|Name|pattern", as "Zanto files|*.zto|All files|*.*".
  std::string Filter;
  // 1-based entry of Filter that is selected; kept from the last choice.
  int FilterIndex = 1;
  // Completes a name typed without extension; "zto", ".zto" or "*.zto".
  std::string DefaultExt;
  // The chosen path; the dialog opens with the name chosen last.
  std::string FileName;
  DWORD Options = OFN_HIDEREADONLY | OFN_ENABLESIZING;
  TForm* Form = nullptr;

  // Runs the dialog modally; true when the user chose a file. A chosen name
  // that the dialog cannot return raises EDialogError ("Invalid filename").
  bool Execute();

 protected:
  virtual BOOL RunDialog(OPENFILENAMEA& request);
};

// The standard save-file dialog. Like the platform's default it does not
// ask before an existing file is chosen.
class TSaveDialog : public TOpenDialog {
 protected:
  BOOL RunDialog(OPENFILENAMEA& request) override;
};

// The declarative description of a form: its settings, its buttons and its
// dialogs. Members name the fields of the form class that receive them.
struct TButtonDescription {
  const char* Name;
  TBitBtn* TForm::*Field;
  const char* Caption;
  int Left, Top, Width, Height;
  int TabOrder;
  TNotifyEvent OnClick;
};

template <class TDialog>
struct TDialogDescription {
  const char* Name;
  TDialog* TForm::*Field;
  const char* Filter;
  const char* DefaultExt;
};

struct TFontDescription {
  const char* Name;
  int Height;  // character height in pixels, as CreateFontA takes it (negative)
};

enum class TFormBorderStyle { Sizeable, ToolWindow };

struct TFormDescription {
  const char* ClassName;  // also the window class
  const char* Name;
  const char* Caption;
  int ClientWidth, ClientHeight;
  TFormBorderStyle BorderStyle;
  bool SystemMenu;  // false: no close, minimise or maximise box
  bool StayOnTop;
  bool Visible;
  TFontDescription Font;
  TCloseQueryEvent OnCloseQuery;
  std::vector<TButtonDescription> Buttons;
  std::vector<TDialogDescription<TOpenDialog>> OpenDialogs;
  std::vector<TDialogDescription<TSaveDialog>> SaveDialogs;
};

// Converts a method or field of a form class for a description.
template <class TDerived>
TNotifyEvent Handler(void (TDerived::*method)(TObject*)) {
  return static_cast<TNotifyEvent>(method);
}
template <class TDerived>
TCloseQueryEvent Handler(void (TDerived::*method)(TObject*, bool&)) {
  return static_cast<TCloseQueryEvent>(method);
}
template <class TComponentType, class TDerived>
TComponentType* TForm::*Field(TComponentType* TDerived::*field) {
  return static_cast<TComponentType* TForm::*>(field);
}

// The window procedure of every form: hands the message to the form and
// shows any error that escapes its handling.
LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class TForm : public TComponent {
 public:
  TForm() = default;
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  HWND Handle = nullptr;
  TCloseQueryEvent OnCloseQuery = nullptr;

  // Makes the form visible and brings it to the front.
  void Show();
  // Asks OnCloseQuery first; closes (hides) the form only when it agrees.
  void Close();

 protected:
  // Creates the window, the controls and the dialogs of description, and
  // stores them in the fields it names. Called by the derived constructor,
  // once its fields exist.
  void LoadFromDescription(const TFormDescription& description);

  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend LRESULT CALLBACK FormWindowProc(HWND, UINT, WPARAM, LPARAM);
  void CreateFormWindow(const TFormDescription& description);
  void CreateButtons(const TFormDescription& description);
  template <class TDialog>
  void CreateDialogs(const std::vector<TDialogDescription<TDialog>>& descriptions);
  TBitBtn* ButtonOf(HWND control) const;
  // The button that has the keyboard focus, or null.
  TBitBtn* FocusedButton() const;
  // Gives the focus to the button that had it last, or to the first one.
  void FocusActiveButton();
  // Clicks the button whose access letter is key; false when there is none.
  bool PressAccessKey(char key);

  void ApplyDpi(int dpi);

  HFONT Font = nullptr;
  int Dpi = 96;
  TFontDescription FontLayout{};
  std::vector<TButtonDescription> ButtonLayout;  // at 96 dpi, in the order of OwnedButtons
  std::vector<std::unique_ptr<TBitBtn>> OwnedButtons;
  std::vector<std::unique_ptr<TOpenDialog>> OwnedDialogs;
  TBitBtn* ActiveButton = nullptr;  // the focused button when the form was last left
};

class TApplication {
 public:
  // The program file's name up to its first dot, letters after the first in
  // lower case.
  std::string Title;
  // The icon of the windows of the forms created after it is set; none by default.
  HICON Icon = nullptr;

  // Makes the library ready: the title, from the program file's name. The
  // program's entry calls it once, before any form is made.
  void Initialize();
  // Shows an error that escaped an event handler in a modal error box.
  void ShowException(const std::exception& error);
  // Inside a catch: shows the error being handled, of whatever type.
  void HandleException();
  // For the program's own loop, before it translates and dispatches msg: a
  // message for a form or one of its buttons goes through the platform's
  // dialog navigation, which moves the focus on Tab, presses the focused
  // button on Return and a button on its access letter, with or without
  // Alt, and dispatches every other message itself. True when it took msg;
  // the loop then neither translates nor dispatches it.
  bool IsFormMessage(MSG& msg);
};

extern TApplication Application;
