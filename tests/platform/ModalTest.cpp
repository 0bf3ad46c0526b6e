// The layer's modal dialogs (the file chooser and the message box) among the
// program's windows, under a window manager or none: while one is open no
// click, key or access letter reaches another window, then or later.
// Real X input goes in while the dialog runs its own loop, from a toolkit
// timer that plays the steps of the case one after another.
#include "LayerTestSupport.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char PositionFilter[] = "Zanto files\0*.zto\0All files\0*.*\0";
constexpr int ButtonId = 100;

// Steps played in order while a dialog runs: each is asked again every 20 ms
// until it says it is done. After 20 s the dialog is closed whatever step it
// was at, so that a case cannot hang; the case then fails.
class DialogScript {
 public:
  explicit DialogScript(std::vector<std::function<bool()>> steps) : Steps(std::move(steps)) {
    Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Fl::add_timeout(0.02, Tick, this);
  }
  ~DialogScript() { Fl::remove_timeout(Tick, this); }
  bool Finished() const { return Next == Steps.size(); }
  Window Dialog = 0;

 private:
  static void Tick(void* data) {
    auto* script = static_cast<DialogScript*>(data);
    if (std::chrono::steady_clock::now() > script->Deadline) {
      if (script->Dialog) xinput::RequestClose(script->Dialog);
      return Fl::repeat_timeout(0.5, Tick, data);
    }
    while (!script->Finished() && script->Steps[script->Next]()) ++script->Next;
    if (!script->Finished()) Fl::repeat_timeout(0.02, Tick, data);
  }
  std::vector<std::function<bool()>> Steps;
  size_t Next = 0;
  std::chrono::steady_clock::time_point Deadline;
};

enum class Modal { FileDialog, MessageBox };

struct ModalCase {
  const char* Name;
  Modal Kind;
  const char* Title;  // of the dialog's window
};

void PrintTo(const ModalCase& c, std::ostream* out) { *out << c.Name; }

class ModalTest : public LayerTest, public ::testing::WithParamInterface<ModalCase> {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    Rendering = CreateWindowExA(0, "LayerTestGL", "Rendering", WS_OVERLAPPEDWINDOW, 0, 560, 320,
                                240, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Panel = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LayerTestFrame", "Panel",
                            WS_CAPTION, 500, 620, 168, 104, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Rendering, nullptr);
    ASSERT_NE(Panel, nullptr);
    Button = CreateWindowExA(0, "BUTTON", "Sc&ramble", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8,
                             8, 151, 25, Panel, reinterpret_cast<HMENU>(ButtonId),
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Button, nullptr);
    ShowWindow(Panel, SW_SHOW);
    ShowWindow(Rendering, SW_SHOW);
    SetForegroundWindow(Rendering);
    SetFocus(Rendering);
    ASSERT_TRUE(PumpUntil([&] {
      return xinput::Viewable(NativeOf(Panel)) && xinput::Viewable(NativeOf(Rendering));
    }));
  }

  void TearDown() override {
    DestroyWindow(Panel);
    DestroyWindow(Rendering);
    LayerTest::TearDown();
  }

  // Runs the case's dialog (a file dialog owned by the panel) until it is
  // closed.
  void RunDialog() {
    if (GetParam().Kind == Modal::MessageBox) {
      MessageBoxA(nullptr, "File not found.", GetParam().Title, MB_OK | MB_ICONERROR);
      return;
    }
    std::vector<char> file(4096, '\0');
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Panel;
    request.lpstrFilter = PositionFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    GetOpenFileNameA(&request);
  }

  // Runs the case's dialog and plays the steps while it is up: they start
  // once it is on the screen (Dialog() names it from then on), and after
  // them the window manager's close request ends it. Whether every step was
  // played.
  bool RunDialogPlaying(std::vector<std::function<bool()>> steps) {
    steps.insert(steps.begin(), [this, title = GetParam().Title] {
      Window dialog = xinput::FindByName(title);
      if (!dialog || !xinput::Viewable(dialog)) return false;
      Running->Dialog = dialog;
      return true;
    });
    steps.push_back([this] {
      xinput::RequestClose(Dialog());
      return true;
    });
    DialogScript script(std::move(steps));
    Running = &script;
    RunDialog();
    Running = nullptr;
    return script.Finished();
  }

  // The dialog of the script that is playing, once it is on the screen.
  Window Dialog() const { return Running ? Running->Dialog : 0; }

  // A step: the X server has handed the layer every event made so far, and
  // the layer's loop has had a turn to handle them.
  static std::function<bool()> EventsHandled() {
    auto rounds = std::make_shared<int>(0);
    return [rounds] {
      XSync(xinput::Connection(), False);
      XSync(fl_display, False);
      return ++*rounds > 3;
    };
  }

  // Painting, sizing, and the activation of the window that was active
  // before the dialog, which comes back to it as the dialog closes.
  static bool IsOtherThanInput(UINT message) {
    return message == WM_PAINT || message == WM_SIZE || message == WM_NCACTIVATE;
  }

  // Every input message that reached either window after the dialog, up to a
  // marker posted behind whatever was queued.
  std::vector<Recorded> MessagesAfterTheDialog() {
    static constexpr UINT Marker = 0x0400 + 7;  // a message of the program's own range
    Log.clear();
    PostMessageA(Rendering, Marker, 0, 0);
    EXPECT_TRUE(PumpUntil([] { return Saw(Marker); }));
    std::vector<Recorded> input;
    for (const Recorded& entry : Log)
      if (!IsOtherThanInput(entry.message) && entry.message != Marker) input.push_back(entry);
    return input;
  }

  HWND Rendering = nullptr;
  HWND Panel = nullptr;
  HWND Button = nullptr;

 private:
  DialogScript* Running = nullptr;
};

std::string Describe(const std::vector<Recorded>& messages) {
  std::string text;
  char hex[16];
  for (const Recorded& entry : messages) {
    std::snprintf(hex, sizeof hex, " 0x%04x", static_cast<unsigned>(entry.message));
    text += hex;
  }
  return text;
}

// The layer's input events that it has been sent and not read yet: taken
// out of its queue by Take, put back in their order by PutBack.
class UnreadInput {
 public:
  void Take() {
    XSync(xinput::Connection(), False);  // the server has sent the layer all of it
    XSync(fl_display, False);            // and the layer's queue holds it, unread
    XEvent event;
    while (XCheckIfEvent(fl_display, &event, IsInput, nullptr)) Events.push_back(event);
  }
  void PutBack() {
    for (auto event = Events.rbegin(); event != Events.rend(); ++event)
      XPutBackEvent(fl_display, &*event);
    Events.clear();
  }
  size_t Count() const { return Events.size(); }

 private:
  static Bool IsInput(Display*, XEvent* event, XPointer) {
    switch (event->type) {
      case ButtonPress: case ButtonRelease: case KeyPress: case KeyRelease: case MotionNotify:
        return True;
      default:
        return False;
    }
  }
  std::vector<XEvent> Events;
};

// Clicks on the panel's button and the rendering window, and keys on both.
void InputOnBothWindows(Window panel, Window rendering) {
  xinput::ClickIn(panel, 83, 20, 1);  // on the button
  xinput::ClickIn(rendering, 160, 120, 1);
  xinput::ClickIn(rendering, 160, 120, 3);
  XSetInputFocus(xinput::Connection(), panel, RevertToParent, CurrentTime);
  xinput::Tap(XK_r);
  xinput::Tap(XK_r, {XK_Alt_L});
  XSetInputFocus(xinput::Connection(), rendering, RevertToParent, CurrentTime);
  xinput::Tap(XK_a);  // (Space or Return would answer a message box)
}

// Input made during the dialog is not taken: neither what the layer reads
// while the dialog is up, nor what it has not read yet when the dialog
// closes (held out of its queue until then, as a busy program leaves it).
TEST_P(ModalTest, OtherWindowsTakeNoInputThenOrLater) {
  UnreadInput unread;
  const bool played = RunDialogPlaying({
      // Out of the way of both windows, as a user would drag it.
      [&] {
        XMoveWindow(xinput::Connection(), Dialog(), 700, 0);
        XSync(xinput::Connection(), False);
        return true;
      },
      EventsHandled(),
      [&] {
        InputOnBothWindows(NativeOf(Panel), NativeOf(Rendering));
        return true;
      },
      EventsHandled(),
      [&] {
        InputOnBothWindows(NativeOf(Panel), NativeOf(Rendering));
        unread.Take();
        return true;
      },
  });
  EXPECT_TRUE(played) << "the dialog did not come up, or its steps stalled";
  EXPECT_GT(unread.Count(), 0u) << "no input was left unread at the dialog's close";
  unread.PutBack();
  const std::vector<Recorded> after = MessagesAfterTheDialog();
  EXPECT_TRUE(after.empty()) << "messages after the dialog:" << Describe(after);
  EXPECT_FALSE(Saw(WM_COMMAND)) << "the button was pressed";
}

// Whether the first window stands above the second among the root's
// children, which XQueryTree gives from the bottom up.
bool StandsAbove(Window upper, Window lower) {
  Display* display = xinput::Connection();
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  int upperAt = -1, lowerAt = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (children[i] == xinput::FrameOf(upper)) upperAt = static_cast<int>(i);
    if (children[i] == xinput::FrameOf(lower)) lowerAt = static_cast<int>(i);
  }
  if (children) XFree(children);
  return upperAt > lowerAt && lowerAt >= 0;
}

// A step that waits, for at most 5 s, until a condition holds; when it does
// not, the failure is noted, with what `state` says then, and the script
// goes on.
std::function<bool()> Within5s(std::function<bool()> condition, std::function<std::string()> state,
                               std::vector<std::string>& failures, std::string what) {
  auto started = std::make_shared<std::chrono::steady_clock::time_point>();
  return [=, &failures] {
    if (*started == std::chrono::steady_clock::time_point{})
      *started = std::chrono::steady_clock::now();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() - *started < std::chrono::seconds(5)) return false;
    failures.push_back(what + " (" + state() + ")");
    return true;
  };
}

TEST_P(ModalTest, StandsAboveThePanelWithTheKeyboardAlsoAfterAClickOnADisabledWindow) {
  // The second and later dialogs are where window managers went wrong.
  for (int round = 1; round <= 3; ++round) {
    std::vector<std::string> failures;
    auto onTopWithKeyboard = [&] {
      return StandsAbove(Dialog(), NativeOf(Panel)) &&
             xinput::FrameOf(xinput::FocusedWindow()) == xinput::FrameOf(Dialog());
    };
    auto state = [&] {
      char text[160];
      std::snprintf(text, sizeof text, "dialog 0x%lx %s, above the panel: %s, keyboard on 0x%lx",
                    Dialog(), xinput::Viewable(Dialog()) ? "viewable" : "gone",
                    StandsAbove(Dialog(), NativeOf(Panel)) ? "yes" : "no",
                    xinput::FocusedWindow());
      return std::string(text);
    };
    const bool played = RunDialogPlaying({
        Within5s(onTopWithKeyboard, state, failures,
                 "not above the panel with the keyboard when shown"),
        [&] {
          xinput::ClickIn(NativeOf(Rendering), 160, 120, 1);
          xinput::ClickIn(NativeOf(Panel), 83, 60, 1);
          return true;
        },
        EventsHandled(),
        Within5s(onTopWithKeyboard, state, failures,
                 "not above the panel with the keyboard after clicks on the disabled windows"),
    });
    EXPECT_TRUE(played) << "round " << round << ": the dialog did not come up";
    for (const std::string& failure : failures) ADD_FAILURE() << "round " << round << ": " << failure;
    MessagesAfterTheDialog();
  }
}

// A request of another X connection of the process about a window that has
// just gone, as a window manager's frame goes after its dialog closes, fails
// with BadWindow while the dialog runs; the program and the dialog go on.
TEST_P(ModalTest, AFailedRequestOfAnotherConnectionLeavesTheDialogRunning) {
  bool stillShown = false;
  const bool played = RunDialogPlaying({
      [] {
        Display* other = xinput::Connection();
        Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(other, gone);
        xinput::TextProperty(gone, "WM_NAME");  // GetProperty: BadWindow
        return true;
      },
      EventsHandled(),
      [&] {
        stillShown = xinput::Viewable(Dialog());
        return true;
      },
  });
  EXPECT_TRUE(played) << "the dialog did not come up, or its steps stalled";
  EXPECT_TRUE(stillShown) << "the dialog left the screen after the failed request";
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalTest,
                         ::testing::Values(ModalCase{"file_dialog", Modal::FileDialog, "Open"},
                                           ModalCase{"message_box", Modal::MessageBox,
                                                     "Modal test box"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
