// The file choosers behind the layer's common dialogs: GTK 2's, loaded when
// the first dialog opens, and FLTK's own where GTK is not installed.
//
// GTK is bound here, not used through FLTK's Fl_Native_File_Chooser, which
// loads the same chooser but offers no way to give it what the program's
// dialogs need: the filters' own names, the user time of the press or key
// that opened it (without, a window manager that prevents focus stealing
// leaves the keyboard where it was), its owner as its transient window, and
// keep-above (or the panel that stays on top may cover it).
//
// Provides: LayerRunGtkChooser, LayerRunToolkitChooser. Both open in the
// folder they are given with the name filled in (GTK's open chooser selects
// the file, so that Return takes it), show the filters by their own names,
// and keep the layer's windows drawing while they run; once on the screen
// both come forward with the keyboard when the layer's disabled windows
// hold it or cover them, or one is clicked or activated. Both take a typed
// name whether or not it exists, and offer the request's filters alone;
// FLTK's writes no preferences. Does not provide: multiple selection,
// folders as results, or previews.
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/filename.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

static_assert(LayerLongestChooserPath == FL_PATH_MAX - 1, "FLTK's path buffers hold the path");

namespace {

// GTK 2 through its C interface, loaded when the first dialog opens.
using GtkWidget = void;
using GtkFilter = void;
using Callback = void (*)();
constexpr int ActionOpen = 0, ActionSave = 1;
constexpr int ResponseNone = -1, ResponseAccept = -3, ResponseCancel = -6;

struct GtkCalls {
  void (*disable_setlocale)();
  int (*init_check)(int*, char***);
  GtkWidget* (*dialog_new)(const char*, void*, int, const char*, ...);
  void (*set_default_response)(GtkWidget*, int);
  int (*set_current_folder)(GtkWidget*, const char*);
  int (*set_filename)(GtkWidget*, const char*);
  void (*set_current_name)(GtkWidget*, const char*);
  void (*set_overwrite_confirmation)(GtkWidget*, int);
  GtkFilter* (*filter_new)();
  void (*filter_set_name)(GtkFilter*, const char*);
  void (*filter_add_pattern)(GtkFilter*, const char*);
  void (*add_filter)(GtkWidget*, GtkFilter*);
  void (*set_filter)(GtkWidget*, GtkFilter*);
  GtkFilter* (*get_filter)(GtkWidget*);
  char* (*get_filename)(GtkWidget*);
  void (*realize)(GtkWidget*);
  void* (*get_window)(GtkWidget*);
  XID (*window_xid)(void*);
  void (*set_user_time)(void*, uint32_t);
  void (*set_modal)(GtkWidget*, int);
  void (*set_keep_above)(GtkWidget*, int);
  void (*show)(GtkWidget*);
  void (*destroy)(GtkWidget*);
  unsigned long (*connect)(void*, const char*, Callback, void*, void*, int);
  int (*always_true)();
  int (*events_pending)();
  int (*main_iteration)();
  void (*free)(void*);
  void* (*context_default)();
  int (*context_acquire)(void*);
  void (*context_release)(void*);
  int (*context_prepare)(void*, int*);
  int (*context_query)(void*, int, int*, void*, int);
};

// GLib's record of a descriptor it polls (GPollFD) and its conditions.
struct GlibPollFd {
  int fd;
  unsigned short events, revents;
};
constexpr unsigned short GlibIn = 1, GlibPri = 2, GlibOut = 4;

template <class T>
bool Bind(void* library, const char* name, T& call) {
  call = reinterpret_cast<T>(dlsym(library, name));
  return call != nullptr;
}

bool BindAll(void* library, GtkCalls& gtk) {
  return Bind(library, "gtk_disable_setlocale", gtk.disable_setlocale) &&
         Bind(library, "gtk_init_check", gtk.init_check) &&
         Bind(library, "gtk_file_chooser_dialog_new", gtk.dialog_new) &&
         Bind(library, "gtk_dialog_set_default_response", gtk.set_default_response) &&
         Bind(library, "gtk_file_chooser_set_current_folder", gtk.set_current_folder) &&
         Bind(library, "gtk_file_chooser_set_filename", gtk.set_filename) &&
         Bind(library, "gtk_file_chooser_set_current_name", gtk.set_current_name) &&
         Bind(library, "gtk_file_chooser_set_do_overwrite_confirmation",
              gtk.set_overwrite_confirmation) &&
         Bind(library, "gtk_file_filter_new", gtk.filter_new) &&
         Bind(library, "gtk_file_filter_set_name", gtk.filter_set_name) &&
         Bind(library, "gtk_file_filter_add_pattern", gtk.filter_add_pattern) &&
         Bind(library, "gtk_file_chooser_add_filter", gtk.add_filter) &&
         Bind(library, "gtk_file_chooser_set_filter", gtk.set_filter) &&
         Bind(library, "gtk_file_chooser_get_filter", gtk.get_filter) &&
         Bind(library, "gtk_file_chooser_get_filename", gtk.get_filename) &&
         Bind(library, "gtk_widget_realize", gtk.realize) &&
         Bind(library, "gtk_widget_get_window", gtk.get_window) &&
         Bind(library, "gdk_x11_drawable_get_xid", gtk.window_xid) &&
         Bind(library, "gdk_x11_window_set_user_time", gtk.set_user_time) &&
         Bind(library, "gtk_window_set_modal", gtk.set_modal) &&
         Bind(library, "gtk_window_set_keep_above", gtk.set_keep_above) &&
         Bind(library, "gtk_widget_show", gtk.show) &&
         Bind(library, "gtk_widget_destroy", gtk.destroy) &&
         Bind(library, "g_signal_connect_data", gtk.connect) &&
         Bind(library, "gtk_true", gtk.always_true) &&
         Bind(library, "gtk_events_pending", gtk.events_pending) &&
         Bind(library, "gtk_main_iteration", gtk.main_iteration) &&
         Bind(library, "g_free", gtk.free) &&
         Bind(library, "g_main_context_default", gtk.context_default) &&
         Bind(library, "g_main_context_acquire", gtk.context_acquire) &&
         Bind(library, "g_main_context_release", gtk.context_release) &&
         Bind(library, "g_main_context_prepare", gtk.context_prepare) &&
         Bind(library, "g_main_context_query", gtk.context_query);
}

// Loads and starts GTK once; null where it is not installed or cannot open
// the display. Starting GTK sets its own X error handler, which would end
// the program for an error GTK did not trap; the layer takes it back at
// once.
const GtkCalls* Gtk() {
  static GtkCalls gtk;
  static int state = 0;  // 0 not tried, 1 ready, -1 unavailable
  if (state == 0) {
    void* library = dlopen("libgtk-x11-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    state = -1;
    if (library && BindAll(library, gtk)) {
      gtk.disable_setlocale();  // the program keeps its own locale
      int argc = 0;
      if (gtk.init_check(&argc, nullptr)) state = 1;
      LayerReclaimErrorHandler();
    }
  }
  return state == 1 ? &gtk : nullptr;
}

// GTK's patterns match case by case; the platform's match any case.
std::string AnyCase(const std::string& pattern) {
  if (pattern == "*.*") return "*";
  std::string converted;
  for (char c : pattern) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      converted += std::string("[") + static_cast<char>(std::tolower(c)) +
                   static_cast<char>(std::toupper(c)) + "]";
    else
      converted += c;
  }
  return converted;
}

std::vector<GtkFilter*> AddFilters(const GtkCalls& gtk, GtkWidget* dialog,
                                   const LayerChooserRequest& request) {
  std::vector<GtkFilter*> filters;
  for (const LayerFileFilter& entry : request.filters) {
    GtkFilter* filter = gtk.filter_new();
    gtk.filter_set_name(filter, entry.name.c_str());
    for (const std::string& pattern : entry.patterns)
      gtk.filter_add_pattern(filter, AnyCase(pattern).c_str());
    gtk.add_filter(dialog, filter);
    filters.push_back(filter);
  }
  if (request.selectedFilter < filters.size())
    gtk.set_filter(dialog, filters[request.selectedFilter]);
  return filters;
}

void Preset(const GtkCalls& gtk, GtkWidget* dialog, const LayerChooserRequest& request) {
  const std::string& folder = request.folder;
  gtk.set_current_folder(dialog, folder.c_str());
  if (request.name.empty()) return;
  if (request.saving)
    gtk.set_current_name(dialog, request.name.c_str());
  else  // selects the file, so that Return takes it
    gtk.set_filename(dialog, (folder + "/" + request.name).c_str());
}

void KeepResponse(void*, int response, void* data) { *static_cast<int*>(data) = response; }

GtkWidget* NewDialog(const GtkCalls& gtk, const LayerChooserRequest& request) {
  GtkWidget* dialog = gtk.dialog_new(
      request.title.c_str(), nullptr, request.saving ? ActionSave : ActionOpen, "gtk-cancel",
      ResponseCancel, request.saving ? "gtk-save" : "gtk-open", ResponseAccept, nullptr);
  if (!dialog) return nullptr;
  gtk.set_default_response(dialog, ResponseAccept);
  if (request.saving) gtk.set_overwrite_confirmation(dialog, request.confirmOverwrite);
  // The window manager's close answers the dialog as Cancel does, and the
  // dialog stays for the destroy below.
  gtk.connect(dialog, "delete-event", reinterpret_cast<Callback>(gtk.always_true), nullptr,
              nullptr, 0);
  return dialog;
}

// The chooser comes up over its owner with the keyboard: it carries the time
// of the user's press or key that opened it (when there was one; time 0
// would ask for no focus), so that a window manager that prevents focus
// stealing gives it the focus as it maps it.
void ShowOver(const GtkCalls& gtk, GtkWidget* dialog, HWND ownerWindow) {
  const Window owner = LayerNativeWindow(ownerWindow);
  // Modal, and above the windows that stay on top, as a dialog of a topmost
  // owner is on Win32.
  gtk.set_modal(dialog, 1);
  gtk.set_keep_above(dialog, 1);
  gtk.realize(dialog);
  void* window = gtk.get_window(dialog);
  if (fl_event_time != 0) gtk.set_user_time(window, static_cast<uint32_t>(fl_event_time));
  if (owner) {
    XSetTransientForHint(fl_display, gtk.window_xid(window), owner);
    XFlush(fl_display);
  }
  gtk.show(dialog);
}

// What GLib would wait for now: the descriptors of its sources (GTK's X
// connection and its file loaders' wake-ups among them) and the time until
// its next timer is due (-1 for none), in milliseconds.
std::vector<GlibPollFd> GlibWaits(const GtkCalls& gtk, void* context, int& timeout) {
  std::vector<GlibPollFd> fds(8);
  int priority = 0, count = 0;
  gtk.context_prepare(context, &priority);
  while ((count = gtk.context_query(context, priority, &timeout, fds.data(),
                                    static_cast<int>(fds.size()))) > static_cast<int>(fds.size()))
    fds.resize(static_cast<size_t>(count));
  fds.resize(static_cast<size_t>(count));
  return fds;
}

void Awake(int, void*) {}

// Sleeps until either toolkit has something to do: an event on FLTK's
// connection or one of FLTK's timers, or one of GLib's descriptors ready
// or its next timer due, so that GTK's own timers still run and an
// untouched dialog costs nothing. The context stays GTK's own while it
// sleeps: GLib wakes the owner of a context when another thread (a file
// loader) hands it work.
void WaitForEitherToolkit(const GtkCalls& gtk) {
  void* context = gtk.context_default();
  int timeout = -1;
  gtk.context_acquire(context);
  const std::vector<GlibPollFd> fds = GlibWaits(gtk, context, timeout);
  for (const GlibPollFd& fd : fds)
    Fl::add_fd(fd.fd, ((fd.events & (GlibIn | GlibPri)) ? FL_READ : 0) |
                          ((fd.events & GlibOut) ? FL_WRITE : 0) | FL_EXCEPT,
               Awake);
  Fl::wait(timeout < 0 ? 1e20 : timeout / 1000.0);
  for (const GlibPollFd& fd : fds) Fl::remove_fd(fd.fd);
  gtk.context_release(context);
}

// A chooser's look after each batch of events, from the first in which
// its window is on the screen (presented) on.
void KeepShownDialogForward(Window native, bool& presented) {
  if (!presented) presented = LayerViewable(native);
  if (presented) LayerKeepDialogForward(native);
}

// Once the dialog is on the screen, it is brought forward whenever one of
// the layer's windows (all disabled meanwhile) is clicked or activated, or
// after a change of them holds the keyboard or stands above it; the window
// manager's own placing of a new dialog, which GTK's hints ask for, is
// otherwise left alone.
int RunModal(const GtkCalls& gtk, GtkWidget* dialog) {
  int response = ResponseNone;
  gtk.connect(dialog, "response", reinterpret_cast<Callback>(KeepResponse), &response, nullptr,
              0);
  Window native = gtk.window_xid(gtk.get_window(dialog));
  bool presented = false;
  while (response == ResponseNone) {
    while (gtk.events_pending() && response == ResponseNone) gtk.main_iteration();
    if (response != ResponseNone) break;
    KeepShownDialogForward(native, presented);
    WaitForEitherToolkit(gtk);
  }
  return response;
}

// The chooser leaves the screen by a request on the layer's own connection,
// ahead of the activation that gives the keyboard back to the window active
// before it: the window manager then hears of the unmap first. Left to
// GTK's connection, the unmap may reach it second, and a manager that
// redirects the activation of a window to its modal dialog still on the
// screen (xfwm4 does) passes the focus on to another window as the dialog
// goes.
void LeaveTheScreen(const GtkCalls& gtk, GtkWidget* dialog) {
  XWithdrawWindow(fl_display, gtk.window_xid(gtk.get_window(dialog)), fl_screen);
  XFlush(fl_display);
}

}  // namespace

LayerChooserOutcome LayerRunGtkChooser(const LayerChooserRequest& request, std::string& chosen,
                                       size_t& chosenFilter) {
  const GtkCalls* gtk = Gtk();
  if (!gtk) return LayerChooserOutcome::Unavailable;
  GtkWidget* dialog = NewDialog(*gtk, request);
  if (!dialog) return LayerChooserOutcome::Unavailable;
  const std::vector<GtkFilter*> filters = AddFilters(*gtk, dialog, request);
  Preset(*gtk, dialog, request);
  ShowOver(*gtk, dialog, request.owner);
  LayerChooserOutcome outcome = LayerChooserOutcome::Cancelled;
  const int response = RunModal(*gtk, dialog);
  LeaveTheScreen(*gtk, dialog);
  LayerDialogGone();
  // The answer came from the user's key or press in the chooser just now.
  LayerNoteOtherToolkitsEvent(LayerServerTime());
  if (response == ResponseAccept) {
    if (char* path = gtk->get_filename(dialog)) {
      chosen = path;
      gtk->free(path);
      outcome = LayerChooserOutcome::Chosen;
    }
    chosenFilter = request.selectedFilter;
    for (size_t i = 0; i < filters.size(); ++i)
      if (filters[i] == gtk->get_filter(dialog)) chosenFilter = i;
  }
  gtk->destroy(dialog);
  while (gtk->events_pending()) gtk->main_iteration();  // the dialog leaves the screen
  return outcome;
}

namespace {
// FLTK's form of a filter entry: "Name (pattern)" or "Name ({a,b})".
std::string ToolkitFilterEntry(const LayerFileFilter& entry) {
  std::string joined;
  for (const std::string& pattern : entry.patterns)
    joined += (joined.empty() ? "" : ",") + (pattern == "*.*" ? std::string("*") : pattern);
  if (entry.patterns.size() > 1) joined = "{" + joined + "}";
  return entry.name + " (" + joined + ")";
}

// FLTK's chooser keeps its favourites and the state of its preview in the
// user's preferences (~/.fltk/fltk.org/filechooser.prefs, or under /etc/fltk
// without a home), named once, by the first chooser made, and rewritten as
// every chooser is made. The program keeps no settings, so that first
// chooser is made, and dropped, with a home below which nothing can be
// made; every later chooser reads and writes there, and names the real home
// among its favourites.
void NameToolkitPreferencesWhereNothingIsWritten() {
  static bool named = false;
  if (named) return;
  named = true;
  LayerWithHomeWhereNothingIsMade(
      [] { Fl_File_Chooser first(nullptr, "*", Fl_File_Chooser::SINGLE, ""); });
}

// FLTK adds an entry for all files (where none of the request's lists them
// all) and one that asks for a pattern of the player's own after the
// request's entries; the dialog offers the request's entries alone, as
// GTK's does, so the entry chosen is always one of them.
void OfferOnlyTheRequestsFilters(const Fl_File_Chooser& chooser, size_t count) {
  Fl_Window* window = chooser.newButton->window();
  for (int i = 0; i < window->children(); ++i) {
    Fl_Group* group = window->child(i)->as_group();
    for (int j = 0; group && j < group->children(); ++j)
      if (auto* choice = dynamic_cast<Fl_Choice*>(group->child(j)))
        while (choice->size() - 1 > static_cast<int>(std::max<size_t>(count, 1)))
          choice->remove(choice->size() - 2);
  }
}

// FLTK's chooser keeps forward as GTK's: without a window manager nothing
// else would give it the keyboard, and a click on a disabled window or its
// activation brings it forward again.
void RunWhileShown(Fl_File_Chooser& chooser) {
  bool presented = false;
  while (chooser.shown()) {
    Fl::wait();
    if (chooser.shown()) KeepShownDialogForward(fl_xid(chooser.newButton->window()), presented);
  }
}
}  // namespace

// Both dialogs take the name typed as it is, whether or not it exists, as
// GTK's do: the common dialogs complete it and say when it is not found.
// An open dialog makes no folders.
LayerChooserOutcome LayerRunToolkitChooser(const LayerChooserRequest& request,
                                           std::string& chosen, size_t& chosenFilter) {
  std::string filters;
  for (const LayerFileFilter& entry : request.filters)
    filters += (filters.empty() ? "" : "\t") + ToolkitFilterEntry(entry);
  NameToolkitPreferencesWhereNothingIsWritten();
  Fl_File_Chooser chooser(request.folder.c_str(), filters.c_str(), Fl_File_Chooser::CREATE,
                          request.title.c_str());
  if (!request.saving) chooser.newButton->deactivate();
  OfferOnlyTheRequestsFilters(chooser, request.filters.size());
  chooser.filter_value(static_cast<int>(request.selectedFilter));
  if (!request.name.empty()) chooser.value((request.folder + "/" + request.name).c_str());
  chooser.show();
  RunWhileShown(chooser);
  LayerDialogGone();
  if (chooser.value() == nullptr) return LayerChooserOutcome::Cancelled;
  chosen = chooser.value();
  chosenFilter = static_cast<size_t>(chooser.filter_value());
  return LayerChooserOutcome::Chosen;
}
