// The layer's file dialogs on the real chooser, driven through real X input:
// a path is typed as a person would, and the result is what the Win32 call
// reports. Covers the completion by the default extension, the filter entry
// in and out, no question before a file is replaced, cancel, the errors,
// and failed X requests of the chooser's own connection while it runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "platform/Win32.h"
#include "platform/StartUp.h"
#include "platform/core/Core.h"
#include "tests/support/HelperProcess.h"

namespace {

constexpr char PositionFilter[] = "Zanto files\0*.zto\0All files\0*.*\0";
constexpr DWORD ZantoEntry = 1, AllFilesEntry = 2;

// Types keys into the dialog from a process of its own once the dialog is
// on the screen and has the keyboard; it is stopped when the dialog has
// returned. A window of another title than the platform's is cancelled at
// once, its title left in the report file for the test to name. (A window
// can go between the search that lists it and the look at its title: the
// search goes on.) The keys' script knows the dialog as $shown.
class DialogDriver {
 public:
  DialogDriver(const std::string& keys, const std::string& report)
      : Helper("shown=''; for i in $(seq 600); do "
               "for id in $(xdotool search --onlyvisible --classname . 2>/dev/null); do "
               "title=$(xdotool getwindowname \"$id\" 2>/dev/null) && { shown=$id; break 2; }; "
               "done; sleep 0.1; done; [ -n \"$shown\" ] || exit 0; "
               "case \"$title\" in Open | 'Save As') ;; "
               "*) printf '%s\\n' \"$title\" >'" + report + "'; "
               "while xdotool key Escape; do sleep 0.5; done ;; esac; "
               "for i in $(seq 600); do "
               "[ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$shown\" ] && break; "
               "sleep 0.05; done; " + keys) {}

 private:
  THelperProcess Helper;
};

// Presses Escape every second: a question, or a dialog that did not take the
// keys, would otherwise stay open for ever.
constexpr char KeepCancelling[] = "while sleep 1; do xdotool key Escape; done";

// Presses Return, and cancels the dialog if it is still there 30 s later.
const std::string ReturnThenCancel =
    std::string("xdotool key Return; for i in $(seq 300); do "
                "xdotool getwindowname \"$shown\" >/dev/null 2>&1 || exit 0; sleep 0.1; done; ") +
    KeepCancelling;

std::string TypePath(const std::string& path) {
  return "xdotool key ctrl+l; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 10 '" + path +
         "'; sleep 0.2; " + ReturnThenCancel;
}

class FileDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(PreparePlatform()); }

  void SetUp() override {
    Folder = "/tmp/vozdialog" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf " + Folder + " && mkdir " + Folder).c_str()), 0);
    File.assign(4096, '\0');
    Request = OPENFILENAMEA{};
    Request.lStructSize = sizeof Request;
    Request.lpstrFilter = PositionFilter;
    Request.lpstrFile = File.data();
    Request.nMaxFile = static_cast<DWORD>(File.size());
    Request.lpstrDefExt = "zto";
    Request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
  }

  void TearDown() override { std::system(("rm -rf " + Folder).c_str()); }

  BOOL Run(bool saving, const std::string& keys) {
    const std::string report = Folder + ".title";
    std::remove(report.c_str());
    BOOL result;
    {
      DialogDriver driver(keys, report);
      result = saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request);
    }
    std::ifstream shown(report);
    std::string title;
    if (shown && std::getline(shown, title))
      ADD_FAILURE() << "a dialog titled \"" << title << "\" showed, not \""
                    << (saving ? "Save As" : "Open") << "\"";
    std::remove(report.c_str());
    return result;
  }

  std::string Folder;
  std::vector<char> File;
  OPENFILENAMEA Request;
};

struct TypedName {
  const char* Name;
  bool Saving;
  DWORD FilterIndex;
  const char* Typed;
  const char* Existing;  // a file already in the folder, or ""
  const char* Chosen;
};

void PrintTo(const TypedName& typed, std::ostream* out) {
  *out << typed.Name;
}

class TypedNameTest : public FileDialogTest, public ::testing::WithParamInterface<TypedName> {
 protected:
  // The case's name, typed into the dialog by type (given the full path),
  // comes back as the case's path, with the filter entry as it was.
  void ExpectChosen(const std::function<BOOL(const std::string& path)>& type) {
    const TypedName& c = GetParam();
    if (*c.Existing != '\0') std::ofstream(Folder + "/" + c.Existing) << "old";
    Request.nFilterIndex = c.FilterIndex;
    ASSERT_TRUE(type(Folder + "/" + c.Typed)) << CommDlgExtendedError();
    const std::string chosen = Folder + "/" + c.Chosen;
    EXPECT_EQ(std::string(File.data()), chosen);
    EXPECT_EQ(Request.nFilterIndex, c.FilterIndex);
    EXPECT_EQ(Request.nFileOffset, Folder.size() + 1);
    // The dialog only chooses: it neither creates nor changes a file.
    struct stat info;
    if (*c.Existing == '\0') {
      EXPECT_NE(stat(chosen.c_str(), &info), 0);
    }
  }
};

TEST_P(TypedNameTest, GivesThePathWithTheDefaultExtensionWhereItBelongs) {
  ExpectChosen([&](const std::string& path) { return Run(GetParam().Saving, TypePath(path)); });
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TypedNameTest,
    ::testing::Values(
        TypedName{"save_zanto_entry_completes", true, ZantoEntry, "pos", "", "pos.zto"},
        TypedName{"save_all_files_keeps_the_name", true, AllFilesEntry, "pos", "", "pos"},
        TypedName{"save_keeps_an_extension", true, ZantoEntry, "pos.dat", "", "pos.dat"},
        TypedName{"save_replaces_without_a_question", true, ZantoEntry, "old.zto", "old.zto",
                  "old.zto"},
        TypedName{"open_zanto_entry_completes", false, ZantoEntry, "pos", "", "pos.zto"},
        TypedName{"open_keeps_an_existing_name", false, ZantoEntry, "plain", "plain", "plain"},
        TypedName{"open_all_files_keeps_the_name", false, AllFilesEntry, "pos", "", "pos"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileDialogTest, CancelReturnsFalseWithNoErrorAndKeepsTheName) {
  const std::string initial = Folder + "/initial.zto";
  initial.copy(File.data(), initial.size());
  for (bool saving : {true, false}) {
    EXPECT_FALSE(Run(saving, KeepCancelling)) << saving;
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::string(File.data()), initial);
  }
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsAnError) {
  Request.nMaxFile = 8;
  EXPECT_FALSE(Run(true, TypePath(Folder + "/long-name.zto")));
  EXPECT_EQ(CommDlgExtendedError(), 0x3003u);  // FNERR_BUFFERTOOSMALL
}

// The chosen path and its closing NUL fill the buffer exactly: taken; one
// byte less: the buffer is too small.
TEST_F(FileDialogTest, APathFillingTheBufferWithItsNulIsTaken) {
  const std::string path = Folder + "/long-name.zto";
  for (const DWORD room : {static_cast<DWORD>(path.size() + 1), static_cast<DWORD>(path.size())}) {
    SCOPED_TRACE(room);
    File.assign(File.size(), '\0');
    Request.nMaxFile = room;
    const bool fits = room > path.size();
    EXPECT_EQ(Run(true, TypePath(path)), fits ? TRUE : FALSE);
    EXPECT_EQ(CommDlgExtendedError(), fits ? 0u : 0x3003u);  // FNERR_BUFFERTOOSMALL
    EXPECT_EQ(std::string(File.data()), fits ? path : "");
  }
}

// A call of the GTK that the file dialogs load, for a test to make inside
// the dialog's own loop; null where GTK or the call is missing.
template <class T>
void BindGtk(const char* name, T& call) {
  static void* const gtk = dlopen("libgtk-x11-2.0.so.0", RTLD_NOW);
  call = gtk ? reinterpret_cast<T>(dlsym(gtk, name)) : nullptr;
}

// What the GTK chooser shows, read through GTK inside the dialog's own loop
// (a timeout of the main loop that the dialog runs), which then cancels it.
struct ShownChooser {
  std::string Title, Filter, File;
  std::vector<std::string> Filters;
  // Of the names below, those that each filter lets through, by its name.
  std::map<std::string, std::vector<std::string>> LetThrough;
};
const std::vector<std::string> NamesToFilter = {"a.zto", "A.ZTO", "a.Zto",  "azto",
                                                "a.zto.bak", "a.txt", "README", ".zto"};

class GtkInspector {
 public:
  GtkInspector() {
    BindGtk("g_timeout_add", TimeoutAdd);
    BindGtk("gtk_window_list_toplevels", Toplevels);
    BindGtk("gtk_window_get_title", TitleOf);
    BindGtk("gtk_file_chooser_get_type", ChooserType);
    BindGtk("g_type_check_instance_is_a", IsA);
    BindGtk("gtk_file_chooser_list_filters", FiltersOf);
    BindGtk("gtk_file_chooser_get_filter", FilterOf);
    BindGtk("gtk_file_filter_get_name", FilterName);
    BindGtk("gtk_file_filter_filter", Lets);
    BindGtk("gtk_file_chooser_get_filename", FileOf);
    BindGtk("gtk_dialog_response", Respond);
    if (TimeoutAdd) TimeoutAdd(200, Look, this);
  }
  bool Ready() const { return TimeoutAdd != nullptr && Respond != nullptr; }
  ShownChooser Shown;

 private:
  struct List {
    void* Data;
    List* Next;
  };
  // Waits for the chooser and for its folder to load (the open chooser
  // selects the file then), reads it and cancels it.
  static int Look(void* data) {
    auto* self = static_cast<GtkInspector*>(data);
    for (List* window = self->Toplevels(); window; window = window->Next) {
      void* chooser = window->Data;
      if (!self->IsA(chooser, self->ChooserType())) continue;
      char* file = self->FileOf(chooser);
      if (!file && ++self->Waits < 25) return 1;
      self->Shown.Title = self->TitleOf(chooser) ? self->TitleOf(chooser) : "";
      self->Shown.File = file ? file : "";
      for (List* filter = self->FiltersOf(chooser); filter; filter = filter->Next) {
        self->Shown.Filters.push_back(self->FilterName(filter->Data));
        self->Shown.LetThrough[self->Shown.Filters.back()] = self->NamesLetThrough(filter->Data);
      }
      if (self->FilterOf(chooser)) self->Shown.Filter = self->FilterName(self->FilterOf(chooser));
      self->Respond(chooser, -6);  // Cancel
      return 0;
    }
    return 1;
  }
  // GTK's GtkFileFilterInfo: the filters match patterns to the display name.
  struct FilterInfo {
    int Contains = 1 << 2;  // GTK_FILE_FILTER_DISPLAY_NAME
    const char *Filename = nullptr, *Uri = nullptr, *DisplayName = nullptr, *MimeType = nullptr;
  };
  std::vector<std::string> NamesLetThrough(void* filter) const {
    std::vector<std::string> names;
    for (const std::string& name : NamesToFilter) {
      FilterInfo info;
      info.DisplayName = name.c_str();
      if (Lets && Lets(filter, &info)) names.push_back(name);
    }
    return names;
  }
  unsigned (*TimeoutAdd)(unsigned, int (*)(void*), void*) = nullptr;
  List* (*Toplevels)() = nullptr;
  const char* (*TitleOf)(void*) = nullptr;
  unsigned long (*ChooserType)() = nullptr;
  int (*IsA)(void*, unsigned long) = nullptr;
  List* (*FiltersOf)(void*) = nullptr;
  void* (*FilterOf)(void*) = nullptr;
  const char* (*FilterName)(void*) = nullptr;
  int (*Lets)(void*, const FilterInfo*) = nullptr;
  char* (*FileOf)(void*) = nullptr;
  void (*Respond)(void*, int) = nullptr;
  int Waits = 0;
};

// Each dialog opens in the folder of the name it is given, with that name
// filled in (the open dialog has the file selected), under the platform's
// title, with the filter entries by their own names.
TEST_F(FileDialogTest, OpensWithTheGivenNameUnderThePlatformTitleAndTheFilterNames) {
  std::ofstream(Folder + "/a0.zto") << "first in the folder";
  std::ofstream(Folder + "/b.zto") << "chosen last";
  const std::string chosen = Folder + "/b.zto";
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "open");
    chosen.copy(File.data(), chosen.size());
    Request.nFilterIndex = saving ? AllFilesEntry : ZantoEntry;
    GtkInspector inspector;
    ASSERT_TRUE(inspector.Ready());
    EXPECT_FALSE(saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request));
    EXPECT_EQ(inspector.Shown.Title, saving ? "Save As" : "Open");
    EXPECT_EQ(inspector.Shown.Filters, (std::vector<std::string>{"Zanto files", "All files"}));
    EXPECT_EQ(inspector.Shown.Filter, saving ? "All files" : "Zanto files");
    EXPECT_EQ(inspector.Shown.File, chosen);
  }
}

// The filters match as the platform's do: a pattern's ending in any case
// and only at the end of the name, and "*.*" every name, with a dot or not.
TEST_F(FileDialogTest, TheFiltersMatchNamesAsThePlatformsDo) {
  Request.nFilterIndex = ZantoEntry;
  GtkInspector inspector;
  ASSERT_TRUE(inspector.Ready());
  EXPECT_FALSE(GetOpenFileNameA(&Request));
  const std::vector<std::string> zanto = {"a.zto", "A.ZTO", "a.Zto", ".zto"};
  EXPECT_EQ(inspector.Shown.LetThrough["Zanto files"], zanto);
  EXPECT_EQ(inspector.Shown.LetThrough["All files"], NamesToFilter);
}

// Return alone takes the name the open dialog was given.
TEST_F(FileDialogTest, ReturnTakesTheGivenNameAgain) {
  std::ofstream(Folder + "/a0.zto") << "first in the folder";
  std::ofstream(Folder + "/b.zto") << "chosen last";
  const std::string chosen = Folder + "/b.zto";
  chosen.copy(File.data(), chosen.size());
  Request.nFilterIndex = ZantoEntry;
  ASSERT_TRUE(Run(false, ReturnThenCancel));
  EXPECT_EQ(std::string(File.data()), chosen);
}

// FLTK's chooser overran its buffers with a path of 2,048 bytes or more: such
// a name is never given to a chooser, and one chosen is refused.
TEST_F(FileDialogTest, APathLongerThanTheChoosersTakeIsNeverGivenToThem) {
  std::string deep = Folder;
  while (deep.size() < 2100) deep += "/" + std::string(200, 'd');
  ASSERT_EQ(std::system(("mkdir -p " + deep).c_str()), 0);
  const std::string longName = deep + "/x.zto";
  longName.copy(File.data(), longName.size());
  EXPECT_FALSE(Run(false, KeepCancelling)) << "the dialog opens, without the name";
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  File.assign(File.size(), '\0');
  std::string typed = TypePath(longName);
  typed.replace(typed.find("--delay 10"), 10, "--delay 1");
  EXPECT_FALSE(Run(false, typed));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_INVALIDFILENAME));
  EXPECT_EQ(std::string(File.data()), "");
}

// A name of a file at the longest path the choosers take (2,047 bytes) is
// given to them; one a byte longer is not.
TEST_F(FileDialogTest, TheLongestPathTheChoosersTakeIsGivenToThem) {
  constexpr size_t Longest = 2047;
  std::string deep = Folder;
  while (deep.size() + 250 < Longest) deep += "/" + std::string(200, 'd');
  ASSERT_EQ(std::system(("mkdir -p " + deep).c_str()), 0);
  for (const size_t length : {Longest, Longest + 1}) {
    SCOPED_TRACE(length);
    const std::string name = deep + "/" + std::string(length - deep.size() - 5, 'n') + ".zto";
    ASSERT_EQ(name.size(), length);
    std::ofstream(name) << "at the longest path";
    File.assign(File.size(), '\0');
    name.copy(File.data(), name.size());
    GtkInspector inspector;
    ASSERT_TRUE(inspector.Ready());
    EXPECT_FALSE(GetOpenFileNameA(&Request));
    EXPECT_EQ(inspector.Shown.File == name, length == Longest) << inspector.Shown.File;
  }
}

// Two requests of GTK's own connection about a window that has just gone,
// made inside the dialog's loop (a timeout of the main loop that the dialog
// runs), which then cancels the dialog: one that GTK does not trap, as when
// it reads a property of a window that went meanwhile, and one that it
// traps, whose error code GTK's trap answers, as GTK counts on.
class GtkFailedRequests {
 public:
  GtkFailedRequests() {
    BindGtk("g_timeout_add", TimeoutAdd);
    BindGtk("gdk_x11_get_default_xdisplay", Connection);
    BindGtk("gdk_error_trap_push", Push);
    BindGtk("gdk_error_trap_pop", Pop);
    BindGtk("gtk_grab_get_current", ModalWindow);
    BindGtk("gtk_dialog_response", Respond);
    if (TimeoutAdd) TimeoutAdd(200, Fail, this);
  }
  bool Ready() const { return TimeoutAdd && Connection && Push && Pop && ModalWindow && Respond; }
  bool Made = false;
  int Trapped = -1;  // the code GTK's trap answered

 private:
  static int Fail(void* data) {
    auto* self = static_cast<GtkFailedRequests*>(data);
    void* dialog = self->ModalWindow();
    if (!dialog) return 1;  // not up yet
    Display* display = self->Connection();
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    char* name = nullptr;
    XFetchName(display, gone, &name);  // GetProperty: BadWindow
    self->Made = true;
    self->Push();
    XFetchName(display, gone, &name);
    self->Trapped = self->Pop();
    self->Respond(dialog, -6);  // Cancel
    return 0;
  }
  unsigned (*TimeoutAdd)(unsigned, int (*)(void*), void*) = nullptr;
  Display* (*Connection)() = nullptr;
  void (*Push)() = nullptr;
  int (*Pop)() = nullptr;
  void* (*ModalWindow)() = nullptr;
  void (*Respond)(void*, int) = nullptr;
};

TEST_F(FileDialogTest, AnErrorOnGtksConnectionEndsNothingAndOneThatGtkTrapsReachesIt) {
  GtkFailedRequests requests;
  ASSERT_TRUE(requests.Ready());
  EXPECT_FALSE(GetOpenFileNameA(&Request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(requests.Made);
  EXPECT_EQ(requests.Trapped, BadWindow);
}

// FLTK's own chooser, which serves where GTK cannot be loaded, read inside
// the dialog's own loop (a timeout of FLTK's, whose loop the chooser runs)
// once it is up, as the only window of the test, and then closed: with the
// path given typed into its name field and Return pressed there, or else
// with the name it was given. A window that the chooser opens over itself
// (an alert) is closed and named by its title or its first text; a chooser
// that stays open is cancelled.
class ToolkitChooserDriver {
 public:
  explicit ToolkitChooserDriver(std::string typed = "") : Typed(std::move(typed)) {
    Fl::add_timeout(0.1, Look, this);
  }
  ~ToolkitChooserDriver() {
    Fl::remove_timeout(Look, this);
    Fl::remove_timeout(CloseOther, this);
  }
  ShownChooser Shown;
  bool MakesFolders = false;
  std::string Other;  // names a window the chooser opened, or ""

 private:
  template <typename Widget>
  static Widget* Find(Fl_Group& group) {
    for (int i = 0; i < group.children(); ++i) {
      Fl_Widget* child = group.child(i);
      if (auto* widget = dynamic_cast<Widget*>(child)) return widget;
      if (Fl_Group* inner = child->as_group())
        if (Widget* widget = Find<Widget>(*inner)) return widget;
    }
    return nullptr;
  }
  static void Look(void* data) {
    auto* self = static_cast<ToolkitChooserDriver*>(data);
    Fl_Window* window = Fl::first_window();
    if (!window) return Fl::repeat_timeout(0.1, Look, data);
    auto* chooser = static_cast<Fl_File_Chooser*>(window->user_data());
    self->Shown.Title = window->label() ? window->label() : "";
    self->Shown.File = chooser->value() ? chooser->value() : "";
    self->MakesFolders = chooser->newButton->active();
    if (auto* choice = Find<Fl_Choice>(*window)) {
      for (int i = 0; i + 1 < choice->size(); ++i)
        if (choice->text(i)) self->Shown.Filters.push_back(choice->text(i));
      self->Shown.Filter = choice->text() ? choice->text() : "";
    }
    if (!self->Typed.empty()) self->TypeAndReturn(*window);
    if (chooser->shown() && !self->Other.empty()) chooser->value("");
    chooser->hide();
  }
  void TypeAndReturn(Fl_Window& window) {
    Fl_Input* name = Find<Fl_Input>(window);
    name->value(Typed.c_str());
    name->take_focus();
    Fl::e_keysym = FL_Enter;
    Fl::e_text = const_cast<char*>("\r");
    Fl::e_length = 1;
    Fl::add_timeout(0.5, CloseOther, this);
    Fl::handle(FL_KEYBOARD, &window);
  }
  static void CloseOther(void* data) {
    auto* self = static_cast<ToolkitChooserDriver*>(data);
    Fl_Window* other = Fl::first_window();
    if (!other || other->user_data() != nullptr) return Fl::repeat_timeout(0.1, CloseOther, data);
    const char* text = other->label() ? other->label() : other->child(0)->label();
    self->Other = text ? text : "untitled";
    other->hide();
  }
  std::string Typed;
};

// Without GTK each dialog opens as it does with GTK's chooser: in the
// folder of the name it is given, with that name filled in, under the
// platform's title, with the filter entries by their own names and no
// others, making folders only where it saves. A GTK chooser that opened
// instead would be read and cancelled.
TEST_F(FileDialogTest, WithoutGtkTheToolkitsChooserOpensTheSameWay) {
  LayerFailCall(LayerCall::LoadGtk);
  const std::string chosen = Folder + "/b.zto";
  std::ofstream(chosen) << "chosen last";
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "open");
    chosen.copy(File.data(), chosen.size());
    Request.nFilterIndex = saving ? AllFilesEntry : ZantoEntry;
    GtkInspector gtk;
    ToolkitChooserDriver driver;
    EXPECT_TRUE(saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request));
    EXPECT_EQ(gtk.Shown.Title, "") << "GTK's chooser opened";
    EXPECT_EQ(driver.Shown.Title, saving ? "Save As" : "Open");
    EXPECT_EQ(driver.Shown.Filters,
              (std::vector<std::string>{"Zanto files (*.zto)", "All files (*)"}));
    EXPECT_EQ(driver.Shown.Filter, saving ? "All files (*)" : "Zanto files (*.zto)");
    EXPECT_EQ(driver.MakesFolders, saving);
    EXPECT_EQ(driver.Shown.File, chosen);
    EXPECT_EQ(std::string(File.data()), chosen);
  }
}

// Without GTK a name typed into the toolkit's chooser is taken as it is,
// whether or not it exists, and completed by the same rule.
TEST_P(TypedNameTest, WithoutGtkTheToolkitsChooserGivesTheSamePath) {
  LayerFailCall(LayerCall::LoadGtk);
  ExpectChosen([&](const std::string& path) {
    ToolkitChooserDriver driver(path);
    const BOOL chosen =
        GetParam().Saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request);
    EXPECT_EQ(driver.Other, "") << "the chooser opened a window of its own";
    return chosen;
  });
}

// Without GTK the dialogs write nothing in the home, for the toolkit's
// chooser neither.
TEST_F(FileDialogTest, WithoutGtkTheToolkitsChooserWritesNothingInTheHome) {
  LayerFailCall(LayerCall::LoadGtk);
  const std::string home = Folder + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "open");
    ToolkitChooserDriver driver(Folder + "/pos");
    EXPECT_TRUE(saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request));
  }
  std::string written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
    written += entry.path().string() + " ";
  EXPECT_EQ(written, "");
}

// Without GTK the toolkit's chooser offers the request's filter entries
// alone: not its own for all files where none of them lists all files, nor
// one for a pattern of the player's own. A request without entries gets
// the toolkit's one for all files.
TEST_F(FileDialogTest, WithoutGtkTheToolkitsChooserOffersTheRequestsFiltersAlone) {
  LayerFailCall(LayerCall::LoadGtk);
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"Zanto files\0*.zto\0", {"Zanto files (*.zto)"}}, {nullptr, {"All Files (*)"}}};
  for (const auto& [filter, offered] : cases) {
    Request.lpstrFilter = filter;
    ToolkitChooserDriver driver;
    GetOpenFileNameA(&Request);
    EXPECT_EQ(driver.Shown.Filters, offered);
  }
}

TEST_F(FileDialogTest, AWrongStructureSizeIsRefusedAtOnce) {
  Request.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&Request));
  EXPECT_EQ(CommDlgExtendedError(), 0x0001u);  // CDERR_STRUCTSIZE
}

}  // namespace
