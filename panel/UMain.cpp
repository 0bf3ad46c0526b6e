/*
 * Connects the panel's buttons to the shared Stickers; a cancelled dialog changes nothing, and
 * exceptions from loading or saving pass through the handlers uncaught.
 */
#include "panel/UMain.h"

#include "panel/PositionFile.h"
#include "puzzle/Puzzle.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain() {
  LoadFromDescription(frmMainDescription);
}

void TfrmMain::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) {
  CanClose = false;
}

void TfrmMain::btnLoadZantoClick(TObject* /*Sender*/) {
  if (!OpenDialog1->Execute()) return;
  LoadPosition(OpenDialog1->FileName, Stickers);
}

void TfrmMain::btnSaveZantoClick(TObject* /*Sender*/) {
  if (!SaveDialog1->Execute()) return;
  SavePosition(SaveDialog1->FileName, Stickers);
}

void TfrmMain::btnScrambleClick(TObject* /*Sender*/) {
  Scramble(200);
}

void CreateControlPanel() {
  frmMain = new TfrmMain();
  frmMain->Show();
}

void CloseControlPanel() {
  // Still null if no panel was created; otherwise the close request meets FormCloseQuery, which
  // answers false.
  if (frmMain != nullptr) frmMain->Close();
}
