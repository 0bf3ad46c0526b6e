// The form library's file dialogs on the Windows build, under Wine (code
// page 1252): the request goes to the wide dialog in UTF-16, the name chosen
// there comes back in UTF-8, and that name, outside the code page, saves
// and loads through the position file's routines. A stand-in takes the
// dialog's place (RunWideFileDialog's seam): it checks what it was given and
// chooses a name, as a user typing it would.
// Prints one line a case and exits with the number of failed cases.
//   dialog_names_wine_test.exe FOLDER
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "panel/PositionFile.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WideFileDialog.h"
#include "tests/support/TestPositions.h"
#include "tests/windows/WineChecks.h"

namespace {

// What the stand-in dialog saw and what it answers.
struct TStandIn {
  std::wstring Filter, Initial, Extension;
  DWORD FilterIndex = 0, StructSize = 0, MaxFile = 0;
  std::wstring Chosen;  // written into the buffer when it fits
  BOOL Answer = TRUE;
};
TStandIn Dialog;

BOOL WINAPI StandInDialog(OPENFILENAMEW* request) {
  Dialog.StructSize = request->lStructSize;
  Dialog.MaxFile = request->nMaxFile;
  Dialog.FilterIndex = request->nFilterIndex;
  Dialog.Initial = request->lpstrFile;
  Dialog.Extension = request->lpstrDefExt != nullptr ? request->lpstrDefExt : L"(none)";
  const wchar_t* end = request->lpstrFilter;
  while (end[0] != L'\0' || end[1] != L'\0') ++end;
  Dialog.Filter.assign(request->lpstrFilter, end + 2);
  if (!Dialog.Answer || Dialog.Chosen.size() >= request->nMaxFile) return FALSE;
  Dialog.Chosen.copy(request->lpstrFile, Dialog.Chosen.size());
  request->lpstrFile[Dialog.Chosen.size()] = L'\0';
  const size_t slash = Dialog.Chosen.find_last_of(L'\\');
  const size_t dot = Dialog.Chosen.find_last_of(L'.');
  request->nFileOffset = static_cast<WORD>(slash == std::wstring::npos ? 0 : slash + 1);
  request->nFileExtension = static_cast<WORD>(dot == std::wstring::npos ? 0 : dot + 1);
  request->nFilterIndex = 1;
  return TRUE;
}

std::string Utf8(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &bytes[0], length, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

std::wstring FullFolder(const std::string& folder) {
  const std::wstring relative(folder.begin(), folder.end());
  wchar_t full[MAX_PATH];
  GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  return full;
}

// A request as TOpenDialog::Execute makes it, with the dialog's answer in
// file when it returns TRUE.
struct TRequest {
  const char* Filter = "Zanto files\0*.zto\0All files\0*.*\0";
  std::vector<char> File;
  OPENFILENAMEA Ansi{};

  TRequest(const std::string& initial, size_t size) : File(size, '\0') {
    initial.copy(File.data(), File.size() - 1);
    Ansi.lStructSize = sizeof Ansi;
    Ansi.lpstrFilter = Filter;
    Ansi.nFilterIndex = 2;
    Ansi.lpstrFile = File.data();
    Ansi.nMaxFile = static_cast<DWORD>(File.size());
    Ansi.lpstrDefExt = "zto";
  }
};

// Runs the adaptor; "" when it answered as wanted, else what went wrong.
std::string Run(TRequest& request, BOOL wanted, bool raises = false) {
  try {
    const BOOL answer = RunWideFileDialog(request.Ansi, StandInDialog);
    if (raises) return "the name was handed back cut or mangled";
    return answer == wanted ? "" : "the adaptor answered " + std::to_string(answer);
  } catch (const EDialogError& error) {
    if (raises && std::string(error.what()) == "Invalid filename") return "";
    return std::string("raised '") + error.what() + "'";
  }
}

// The wide dialog gets the filter, the initial name and the extension in
// UTF-16, and the name it chooses, outside the code page, comes back in
// UTF-8 with the filter chosen; that file saves and loads under its name.
std::string ChosenNameSavesAndLoads(const std::string& base) {
  const std::wstring folder = FullFolder(base) + L"\\dialog";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring chosen = folder + L"\\sn\u2603w.zto";
  Dialog = TStandIn{};
  Dialog.Chosen = chosen;
  TRequest request(Utf8(folder + L"\\\u65e5\u672c caf\u00e9.zto"), 4096);
  if (const std::string problem = Run(request, TRUE); !problem.empty()) return problem;
  if (Dialog.StructSize != sizeof(OPENFILENAMEW)) return "the wide request has another size";
  if (Dialog.Filter != std::wstring(L"Zanto files\0*.zto\0All files\0*.*\0\0", 33))
    return "the dialog got another filter";
  if (Dialog.Initial != folder + L"\\\u65e5\u672c caf\u00e9.zto")
    return "the dialog opened with another name";
  if (Dialog.Extension != L"zto" || Dialog.FilterIndex != 2 || Dialog.MaxFile < 4096)
    return "the dialog got another extension, filter index or buffer";
  const std::string name = request.File.data();
  if (name != Utf8(chosen)) return "the chosen name came back as '" + name + "'";
  if (request.Ansi.nFilterIndex != 1) return "the chosen filter did not come back";
  if (name.substr(request.Ansi.nFileOffset) != "sn\xe2\x98\x83w.zto" ||
      name.substr(request.Ansi.nFileExtension) != "zto")
    return "the name's offsets are not its bytes'";
  try {
    SavePosition(name, OtherPosition());
    TStickerState position = SolvedPosition();
    LoadPosition(name, position);
    if (position != OtherPosition()) return "the load gave another position";
  } catch (const std::exception& error) {
    return std::string("the chosen name gave '") + error.what() + "'";
  }
  if (GetFileAttributesW(chosen.c_str()) == INVALID_FILE_ATTRIBUTES)
    return "the file has another name";
  DeleteFileW(chosen.c_str());
  return "";
}

// Answers the dialog cannot hand back whole: a cancel leaves the name as it
// was; a name whose UTF-8 passes the caller's buffer (though its UTF-16
// fits), or that holds an unpaired surrogate, is the dialogs' error.
std::string AnswersThatCannotBeHandedBack(const std::string&) {
  const struct {
    const char* Name;
    BOOL Answer;
    std::wstring Chosen;
    size_t Buffer;
    bool Raises;
  } cases[] = {
      {"a cancel", FALSE, L"C:\\sn\u2603w.zto", 4096, false},
      {"a name one byte too long", TRUE, L"C:\\sn\u2603w.zto", 13, true},
      {"a name that just fits", TRUE, L"C:\\sn\u2603w.zto", 14, false},
      {"an unpaired surrogate", TRUE, std::wstring(L"C:\\a\xd800.zto"), 4096, true},
  };
  for (const auto& c : cases) {
    Dialog = TStandIn{};
    Dialog.Answer = c.Answer;
    Dialog.Chosen = c.Chosen;
    TRequest request("old.zto", c.Buffer);
    if (const std::string problem = Run(request, c.Answer, c.Raises); !problem.empty())
      return std::string(c.Name) + ": " + problem;
    const std::string left = request.File.data();
    const std::string wanted = c.Answer && !c.Raises ? Utf8(c.Chosen) : "old.zto";
    if (left != wanted) return std::string(c.Name) + " left the name '" + left + "'";
  }
  return "";
}

const TFolderCheck Checks[] = {
    {"chosen_name_saves_and_loads", ChosenNameSavesAndLoads},
    {"answers_that_cannot_be_handed_back", AnswersThatCannotBeHandedBack},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  const std::string folder = argv[1];
  CreateDirectoryA(folder.c_str(), nullptr);
  return RunFolderChecks(Checks, folder);
}
