// The form description of the control panel: its settings, its three buttons
// and its two file dialogs, with the handlers that their events run.
#include "panel/UMain.h"

namespace {
constexpr const char* PositionFilter = "Zanto files|*.zto|All files|*.*";
constexpr const char* PositionExtension = "*.zto";
}  // namespace

const TFormDescription frmMainDescription = {
    "TfrmMain",                          // ClassName
    "frmMain",                           // Name
    "Vozididudira",                      // Caption
    168,                                 // ClientWidth
    104,                                 // ClientHeight
    TFormBorderStyle::ToolWindow,        // BorderStyle
    false,                               // SystemMenu: no close, minimise or maximise box
    true,                                // StayOnTop
    true,                                // Visible
    {"MS Sans Serif", -11},              // Font: 8 points at 96 dots per inch
    Handler(&TfrmMain::FormCloseQuery),  // OnCloseQuery
    {
        // Buttons: name, field, caption, left, top, width, height, tab order, OnClick
        {"btnLoadZanto", Field(&TfrmMain::btnLoadZanto), "&Load Position", 8, 8, 151, 25, 0,
         Handler(&TfrmMain::btnLoadZantoClick)},
        {"btnSaveZanto", Field(&TfrmMain::btnSaveZanto), "&Save Position", 8, 40, 151, 25, 1,
         Handler(&TfrmMain::btnSaveZantoClick)},
        {"btnScramble", Field(&TfrmMain::btnScramble), "Sc&ramble", 8, 72, 151, 25, 2,
         Handler(&TfrmMain::btnScrambleClick)},
    },
    {
        // OpenDialogs: name, field, filter, default extension
        {"OpenDialog1", Field(&TfrmMain::OpenDialog1), PositionFilter, PositionExtension},
    },
    {
        // SaveDialogs: name, field, filter, default extension
        {"SaveDialog1", Field(&TfrmMain::SaveDialog1), PositionFilter, PositionExtension},
    },
};
