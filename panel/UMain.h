// The control panel: an always-on-top tool window with Load Position, Save
// Position and Scramble, which act on Stickers directly.
#pragma once

#include "platform/forms/Forms.h"

class TfrmMain : public TForm {
 public:
  // Built from its form description (UMain_dfm.cpp), owned by nothing.
  TfrmMain();

  TBitBtn* btnLoadZanto = nullptr;
  TBitBtn* btnSaveZanto = nullptr;
  TBitBtn* btnScramble = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  // Refuses every request to close: the panel stays until the program ends.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void btnLoadZantoClick(TObject* Sender);
  void btnSaveZantoClick(TObject* Sender);
  void btnScrambleClick(TObject* Sender);
};

extern const TFormDescription frmMainDescription;

// The one panel, made by CreateControlPanel.
extern TfrmMain* frmMain;

// Creates the panel from its form description and shows it.
void CreateControlPanel();

// Asks the panel to close; it refuses and stays until the program ends.
void CloseControlPanel();
