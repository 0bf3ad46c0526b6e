// The form library's file dialogs on Windows, in UTF-8 whatever the ANSI
// code page: the ANSI dialogs cannot return a name outside the code page
// (a snowman under code page 1252), the wide ones return any name.
//
// RunWideFileDialog runs dialog (GetOpenFileNameW, GetSaveFileNameW, or a
// stand-in) for request, an ANSI request whose strings are UTF-8. The
// dialog gets the request's owner, flags, filter (the double-NUL-terminated
// list), filter index, initial file name and default extension in UTF-16;
// a string that is not UTF-8 is taken in the ANSI code page, as the file
// routines take it. When the dialog accepts, the chosen name goes back into
// lpstrFile in UTF-8, with nFilterIndex, and nFileOffset and nFileExtension
// counted in bytes. The request's other string fields must be null, and
// Flags must not ask for several files.
//
// Returns what the dialog returns; after FALSE, lpstrFile is unchanged and
// CommDlgExtendedError says why, as after the ANSI dialog. A chosen name that
// cannot be handed back whole (its UTF-8 does not fit nMaxFile bytes, or it
// holds an unpaired surrogate) raises EDialogError ("Invalid filename").
// Windows only.
#pragma once

#include "platform/Win32.h"

using TWideFileDialog = BOOL(WINAPI*)(OPENFILENAMEW*);

BOOL RunWideFileDialog(OPENFILENAMEA& request, TWideFileDialog dialog);
