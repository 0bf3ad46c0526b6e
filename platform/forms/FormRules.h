// The rules of the form library that are plain text in, text out, on their
// own for its tests: the error box's text and title, and a caption's access
// letter. Not for the program, which sees only Forms.h.
#pragma once

#include <string>

// The message with a full stop appended when its last character sorts
// after "." (so "File not found" becomes "File not found.").
std::string ExceptionBoxText(const std::string& message);

// The letter after the first lone "&" of a caption, in lower case ("&&" is a
// plain "&"); '\0' when there is none.
char AccessKeyOf(const std::string& caption);

// The program file's name up to its first dot, with every letter after the
// first in lower case.
std::string TitleFromProgramFileName(const std::string& path);
