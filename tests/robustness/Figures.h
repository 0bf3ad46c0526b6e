// Figures of the robustness runs: each is printed and appended as one line
// "name<TAB>value<TAB>bound" to the figures file of the build folder, which
// scripts/test.sh prints as a table.
#pragma once

#include <string>

void RecordFigure(const std::string& name, const std::string& value, const std::string& bound);

// A number in a short fixed form, e.g. "1.234e-05".
std::string Scientific(double value);
