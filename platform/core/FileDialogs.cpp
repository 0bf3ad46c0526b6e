// The common file dialogs of the layer: GetOpenFileNameA, GetSaveFileNameA
// and CommDlgExtendedError, over the file chooser of FileChoosers.cpp (GTK's
// where GTK is installed, FLTK's own otherwise).
//
// Provides: one file per dialog, the filter list by its own names and the
// selected entry (nFilterIndex in and out), the initial name (lpstrFile in:
// the dialog opens in its folder with the name filled in, in the working
// folder otherwise), the chosen path out, lpstrTitle ("Open" and "Save As"
// without one), completion by lpstrDefExt, and the overwrite question only
// with OFN_OVERWRITEPROMPT. No path longer than the choosers take
// (LongestPath) is handed to them; a longer chosen path fails with
// FNERR_INVALIDFILENAME. The dialog is modal: the layer's windows take no
// input while it is open. Does not provide: multiple selection, custom
// filters, hooks, templates, lpstrFileTitle, or the OFN_FILEMUSTEXIST and
// OFN_PATHMUSTEXIST checks.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Win32.h"
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

namespace {

constexpr size_t LongestPath = LayerLongestChooserPath;

DWORD LastDialogError = 0;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// "Name\0pattern;pattern\0...\0\0" into its entries.
std::vector<LayerFileFilter> ParseFilter(const char* filter) {
  std::vector<LayerFileFilter> entries;
  while (filter != nullptr && *filter != '\0') {
    const char* patterns = filter + std::strlen(filter) + 1;
    entries.push_back({filter, Split(patterns, ';')});
    filter = patterns + std::strlen(patterns) + 1;
  }
  return entries;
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

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The chooser never adds an extension. A name without one gets the default
// extension when the selected entry lists it; an open dialog keeps a name
// that exists as it was typed.
std::string Completed(const std::string& path, const OPENFILENAMEA& request,
                      const std::vector<LayerFileFilter>& entries, bool saving) {
  if (request.lpstrDefExt == nullptr || *request.lpstrDefExt == '\0' || HasExtension(path))
    return path;
  const size_t selected = request.nFilterIndex - 1;
  if (selected >= entries.size()) return path;
  const std::string wanted = "*." + Lower(request.lpstrDefExt);
  const std::vector<std::string>& patterns = entries[selected].patterns;
  const bool listed = std::any_of(patterns.begin(), patterns.end(),
                                  [&](const std::string& p) { return Lower(p) == wanted; });
  if (!listed || (!saving && Exists(path))) return path;
  return path + "." + request.lpstrDefExt;
}

std::string WorkingFolder() {
  char* folder = getcwd(nullptr, 0);
  std::string working = folder != nullptr ? folder : "/";
  free(folder);
  return working;
}

// Where the chooser opens: the folder of the initial name with the name
// filled in, else lpstrInitialDir, else the working folder, as the
// platform's dialog does. A path the choosers cannot take is left out.
void PresetFile(LayerChooserRequest& chooser, const OPENFILENAMEA& request) {
  const std::string initial(request.lpstrFile, strnlen(request.lpstrFile, request.nMaxFile));
  const size_t nameOffset = NameOffset(initial);
  const std::string folder = initial.substr(0, nameOffset > 1 ? nameOffset - 1 : nameOffset);
  if (initial.size() <= LongestPath && nameOffset > 0 && IsFolder(folder)) {
    chooser.folder = folder;
    chooser.name = initial.substr(nameOffset);
    return;
  }
  const char* initialDir = request.lpstrInitialDir;
  const bool useInitialDir = initialDir != nullptr && std::strlen(initialDir) <= LongestPath &&
                             IsFolder(initialDir);
  chooser.folder = useInitialDir ? initialDir : WorkingFolder();
  if (nameOffset == 0 && initial.size() <= LongestPath) chooser.name = initial;
}

LayerChooserRequest ChooserRequest(const OPENFILENAMEA& request,
                                   const std::vector<LayerFileFilter>& entries, bool saving) {
  LayerChooserRequest chooser;
  chooser.saving = saving;
  chooser.confirmOverwrite = (request.Flags & OFN_OVERWRITEPROMPT) != 0;
  chooser.title = request.lpstrTitle != nullptr ? request.lpstrTitle : saving ? "Save As" : "Open";
  chooser.filters = entries;
  const DWORD index = request.nFilterIndex;
  chooser.selectedFilter = index >= 1 && index <= entries.size() ? index - 1 : 0;
  PresetFile(chooser, request);
  chooser.owner = request.hwndOwner;
  return chooser;
}

BOOL StoreResult(OPENFILENAMEA& request, const std::string& path) {
  if (path.size() > LongestPath) {
    LastDialogError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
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

LayerChooserOutcome RunChooser(const LayerChooserRequest& chooser, std::string& chosen,
                               size_t& chosenFilter) {
  LayerBeginModal();
  LayerChooserOutcome outcome = LayerCallFails(LayerCall::LoadGtk)
                                    ? LayerChooserOutcome::Unavailable
                                    : LayerRunGtkChooser(chooser, chosen, chosenFilter);
  if (outcome == LayerChooserOutcome::Unavailable)
    outcome = LayerRunToolkitChooser(chooser, chosen, chosenFilter);
  LayerEndModal();
  return outcome;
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
  const std::vector<LayerFileFilter> entries = ParseFilter(request->lpstrFilter);
  std::string chosen;
  size_t chosenFilter = 0;
  if (RunChooser(ChooserRequest(*request, entries, saving), chosen, chosenFilter) !=
      LayerChooserOutcome::Chosen)
    return FALSE;
  if (chosenFilter < entries.size()) request->nFilterIndex = static_cast<DWORD>(chosenFilter + 1);
  return StoreResult(*request, Completed(chosen, *request, entries, saving));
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
