// The common file dialogs of the layer: GetOpenFileNameA, GetSaveFileNameA
// and CommDlgExtendedError, over FLTK's native file chooser (the GTK chooser
// where GTK is installed, FLTK's own chooser otherwise).
//
// Provides: one file per dialog, the filter list and the selected entry
// (nFilterIndex in and out), the initial name (lpstrFile in; a full path
// also opens its folder), the chosen path out, lpstrTitle, completion by
// lpstrDefExt, and the overwrite question only with OFN_OVERWRITEPROMPT.
// The dialog is modal: the layer's windows take no input while it is open.
// Does not provide: multiple selection, custom filters, hooks, templates,
// lpstrFileTitle, or the OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST checks.
#include <FL/Fl_Native_File_Chooser.H>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Win32.h"
#include "platform/fltk/Layer.h"

namespace {

// The platform's extended error codes that these dialogs report.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

DWORD LastDialogError = 0;

struct FilterEntry {
  std::string Name;
  std::vector<std::string> Patterns;  // "*.zto", "*.*"
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// "Name\0pattern;pattern\0...\0\0" into its entries.
std::vector<FilterEntry> ParseFilter(const char* filter) {
  std::vector<FilterEntry> entries;
  while (filter != nullptr && *filter != '\0') {
    const char* patterns = filter + std::strlen(filter) + 1;
    entries.push_back({filter, Split(patterns, ';')});
    filter = patterns + std::strlen(patterns) + 1;
  }
  return entries;
}

// FLTK's form of a filter: "Name\tpattern\nName\tpattern". "*.*" matches
// every file, as it does on Windows, and several patterns become {a,b}.
std::string ChooserFilter(const std::vector<FilterEntry>& entries) {
  std::string converted;
  for (const FilterEntry& entry : entries) {
    std::vector<std::string> patterns = entry.Patterns;
    for (std::string& pattern : patterns)
      if (pattern == "*.*") pattern = "*";
    std::string joined = patterns[0];
    for (size_t i = 1; i < patterns.size(); ++i) joined += "," + patterns[i];
    if (patterns.size() > 1) joined = "{" + joined + "}";
    if (!converted.empty()) converted += "\n";
    converted += entry.Name + "\t" + joined;
  }
  return converted;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

size_t NameOffset(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

bool HasExtension(const std::string& path) {
  return path.find('.', NameOffset(path)) != std::string::npos;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The chooser never adds an extension. A name without one gets the default
// extension when the selected entry lists it; an open dialog keeps a name
// that exists as it was typed.
std::string Completed(const std::string& path, const OPENFILENAMEA& request,
                      const std::vector<FilterEntry>& entries, bool saving) {
  if (request.lpstrDefExt == nullptr || *request.lpstrDefExt == '\0' || HasExtension(path))
    return path;
  const size_t selected = request.nFilterIndex - 1;
  if (selected >= entries.size()) return path;
  const std::string wanted = "*." + Lower(request.lpstrDefExt);
  const std::vector<std::string>& patterns = entries[selected].Patterns;
  const bool listed = std::any_of(patterns.begin(), patterns.end(),
                                  [&](const std::string& p) { return Lower(p) == wanted; });
  if (!listed || (!saving && Exists(path))) return path;
  return path + "." + request.lpstrDefExt;
}

void PresetFile(Fl_Native_File_Chooser& chooser, const OPENFILENAMEA& request) {
  const std::string initial = request.lpstrFile != nullptr ? request.lpstrFile : "";
  const size_t nameOffset = NameOffset(initial);
  if (nameOffset > 0) {
    chooser.directory(initial.substr(0, nameOffset).c_str());
  } else if (request.lpstrInitialDir != nullptr) {
    chooser.directory(request.lpstrInitialDir);
  } else if (char* folder = getcwd(nullptr, 0)) {
    // Like the platform's dialog, start in the current folder, not in the
    // chooser's list of recent files, which takes no typed path.
    chooser.directory(folder);
    free(folder);
  }
  if (nameOffset < initial.size()) chooser.preset_file(initial.c_str() + nameOffset);
}

BOOL StoreResult(OPENFILENAMEA& request, const std::string& path) {
  if (path.size() + 1 > request.nMaxFile) {
    LastDialogError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(request.lpstrFile, path.c_str(), path.size() + 1);
  const size_t nameOffset = NameOffset(path);
  const size_t dot = path.find_last_of('.');
  request.nFileOffset = static_cast<WORD>(nameOffset);
  request.nFileExtension =
      static_cast<WORD>(dot != std::string::npos && dot >= nameOffset ? dot + 1 : path.size());
  return TRUE;
}

BOOL RunFileDialog(OPENFILENAMEA* request, bool saving) {
  LastDialogError = 0;
  if (request == nullptr || request->lStructSize != sizeof(OPENFILENAMEA)) {
    LastDialogError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (request->lpstrFile == nullptr || request->nMaxFile == 0) {
    LastDialogError = CDERR_INITIALIZATION;
    return FALSE;
  }
  const std::vector<FilterEntry> entries = ParseFilter(request->lpstrFilter);
  Fl_Native_File_Chooser chooser(saving ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.options(request->Flags & OFN_OVERWRITEPROMPT ? Fl_Native_File_Chooser::SAVEAS_CONFIRM
                                                       : Fl_Native_File_Chooser::NO_OPTIONS);
  if (request->lpstrTitle != nullptr) chooser.title(request->lpstrTitle);
  if (!entries.empty()) {
    chooser.filter(ChooserFilter(entries).c_str());
    const DWORD index = request->nFilterIndex;
    chooser.filter_value(index >= 1 && index <= entries.size() ? static_cast<int>(index) - 1 : 0);
  }
  PresetFile(chooser, *request);

  LayerBeginModal();
  const int shown = chooser.show();
  LayerEndModal();
  if (shown != 0) {
    if (shown < 0) LastDialogError = CDERR_INITIALIZATION;
    return FALSE;
  }
  const int chosenEntry = chooser.filter_value();
  if (chosenEntry >= 0 && static_cast<size_t>(chosenEntry) < entries.size())
    request->nFilterIndex = static_cast<DWORD>(chosenEntry + 1);
  return StoreResult(*request, Completed(chooser.filename(), *request, entries, saving));
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
  return RunFileDialog(request, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* request) {
  return RunFileDialog(request, true);
}

DWORD CommDlgExtendedError() {
  return LastDialogError;
}
