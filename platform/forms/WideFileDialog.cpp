#include "platform/forms/WideFileDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/Forms.h"

namespace {

// bytes in UTF-16; bytes that are not UTF-8 are taken in the ANSI code page.
std::wstring Utf16(const char* bytes, size_t size) {
  if (size == 0) return std::wstring();
  for (const UINT page : {UINT{CP_UTF8}, UINT{CP_ACP}}) {
    const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int length = MultiByteToWideChar(page, flags, bytes, static_cast<int>(size), nullptr, 0);
    if (length <= 0) continue;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(page, flags, bytes, static_cast<int>(size), &wide[0], length);
    return wide;
  }
  return std::wstring();
}

// The filter's list "Name\0pattern\0...\0\0" in UTF-16, with its final NULs.
std::wstring FilterUtf16(const char* filter) {
  if (filter == nullptr) return std::wstring();
  const char* end = filter;
  while (end[0] != '\0' || end[1] != '\0') ++end;
  return Utf16(filter, static_cast<size_t>(end - filter) + 2);
}

// The UTF-8 bytes of the first count units of wide; -1 when they hold an
// unpaired surrogate.
int Utf8Length(const wchar_t* wide, int count) {
  if (count == 0) return 0;
  const int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, count, nullptr, 0, nullptr, nullptr);
  return length > 0 ? length : -1;
}

// The chosen name, in UTF-8, into the caller's buffer.
void HandBack(const OPENFILENAMEW& wide, OPENFILENAMEA& request) {
  const int length = Utf8Length(wide.lpstrFile, static_cast<int>(std::wcslen(wide.lpstrFile)));
  if (length < 0 || static_cast<DWORD>(length) >= request.nMaxFile)
    throw EDialogError("Invalid filename");
  WideCharToMultiByte(CP_UTF8, 0, wide.lpstrFile, -1, request.lpstrFile,
                      static_cast<int>(request.nMaxFile), nullptr, nullptr);
  request.nFilterIndex = wide.nFilterIndex;
  request.nFileOffset = static_cast<WORD>(Utf8Length(wide.lpstrFile, wide.nFileOffset));
  request.nFileExtension =
      wide.nFileExtension == 0 ? 0 : static_cast<WORD>(Utf8Length(wide.lpstrFile, wide.nFileExtension));
}

}  // namespace

BOOL RunWideFileDialog(OPENFILENAMEA& request, TWideFileDialog dialog) {
  const std::wstring filter = FilterUtf16(request.lpstrFilter);
  const std::wstring extension =
      request.lpstrDefExt == nullptr ? std::wstring()
                                     : Utf16(request.lpstrDefExt, std::strlen(request.lpstrDefExt));
  // A name never has more UTF-16 units than UTF-8 (or ANSI) bytes, so every
  // name that fits the caller's buffer fits this one.
  const std::wstring initial = Utf16(request.lpstrFile, std::strlen(request.lpstrFile));
  std::vector<wchar_t> file(std::max<size_t>(request.nMaxFile, initial.size() + 1), L'\0');
  initial.copy(file.data(), initial.size());

  OPENFILENAMEW wide{};
  wide.lStructSize = sizeof wide;
  wide.hwndOwner = request.hwndOwner;
  wide.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  wide.nFilterIndex = request.nFilterIndex;
  wide.lpstrFile = file.data();
  wide.nMaxFile = static_cast<DWORD>(file.size());
  wide.Flags = request.Flags;
  wide.lpstrDefExt = request.lpstrDefExt == nullptr ? nullptr : extension.c_str();
  if (!dialog(&wide)) return FALSE;
  HandBack(wide, request);
  return TRUE;
}
