// The control panel and its form library on a recording stand-in for the
// window system: the form's settings and controls as the window system gets
// them, the close refusal, the handlers, the dialogs and the error box.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "panel/UMain.h"
#include "platform/fileio/FileIO.h"
#include "platform/forms/FormRules.h"
#include "tests/support/TestPositions.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Random.h"
#include "tests/panel/FakeWin32.h"

namespace {

// NULs separate each description from its pattern, so this is an array: a std::string built from
// the plain literal would stop after "Zanto files".
constexpr char PositionFilterBytes[] = "Zanto files\0*.zto\0All files\0*.*\0";
// sizeof also counts the NUL that the compiler adds, so the text ends in the two NULs that close a
// dialog filter.
const std::string PositionFilter(PositionFilterBytes, sizeof PositionFilterBytes);

// The tests share one panel, made once per process, while the stickers, the recorded calls and the
// folder start afresh for each test. What the panel itself remembers, such as the last file name
// of a dialog, passes from one test to the next, so a test that needs such a value sets it first.
class PanelFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (frmMain == nullptr) {
      Application.Initialize();
      CreateControlPanel();
    }
    // Comes after the creation, so that messages from it don't count in a test. It also undoes a
    // ScreenDpi that an earlier test set.
    fake::Reset();
    ResetStickers();
    // mkdtemp writes the final name over the X's, which needs a writable array.
    char pattern[] = "/tmp/voz-panel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
  }

  void TearDown() override {
    const std::string remove = "rm -rf '" + Folder + "'";
    EXPECT_EQ(std::system(remove.c_str()), 0);
  }

  static fake::Window* Panel() { return fake::Of(frmMain->Handle); }

  // Sends what a click sends to the parent: the control's id in the low word, the notification in
  // the high word and the control's handle in LPARAM. The handler has run when this returns, so a
  // dialog's answer must be queued before the call.
  static void Press(TBitBtn* button) {
    SendMessageA(frmMain->Handle, WM_COMMAND,
                 static_cast<WPARAM>(fake::Of(button->Handle)->Id) | (BN_CLICKED << 16),
                 reinterpret_cast<LPARAM>(button->Handle));
  }

  std::string Folder;
};

TEST_F(PanelFormTest, TheFormIsAnAlwaysOnTopToolWindowWithoutCaptionButtons) {
  const fake::Window* panel = Panel();
  EXPECT_EQ(panel->ClassName, "TfrmMain");
  EXPECT_EQ(panel->Title, "Vozididudira");
  EXPECT_EQ(panel->Parent, nullptr);
  EXPECT_TRUE(panel->Visible);
  // WS_CAPTION is made of two bits, so the test compares with the whole mask; a window with only a
  // border would pass a test for nonzero.
  EXPECT_EQ(panel->Style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_EQ(panel->Style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  // Compares the whole value, so an additional extended style fails too.
  EXPECT_EQ(panel->ExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  EXPECT_EQ(panel->X, CW_USEDEFAULT);
  // The outer size is the one that gives a client area of 168 x 104.
  EXPECT_EQ(panel->Width, 168 + 2 * fake::FrameSide);
  // 104 + 6 + 20 = 130: the border counts at top and bottom, the caption once.
  EXPECT_EQ(panel->Height, 104 + 2 * fake::FrameSide + fake::FrameCaption);
  const WNDCLASSA& windowClass = fake::Classes.at("TfrmMain");
  // A window class may give a system colour in place of a brush, as the colour's index plus one,
  // because a null brush means no background.
  EXPECT_EQ(reinterpret_cast<intptr_t>(windowClass.hbrBackground), COLOR_BTNFACE + 1);
}

TEST_F(PanelFormTest, TheButtonsStandInTabOrderWithTheirCaptionsAndFont) {
  const struct {
    TBitBtn* Button;
    const char* Caption;
    int Top;
  } expected[] = {{frmMain->btnLoadZanto, "&Load Position", 8},
                  {frmMain->btnSaveZanto, "&Save Position", 40},
                  {frmMain->btnScramble, "Sc&ramble", 72}};
  const std::vector<fake::Window*> children = fake::ChildrenOf(frmMain->Handle);
  // Stops the test here on a wrong count, since the loop indexes three children.
  ASSERT_EQ(children.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].Caption);
    const fake::Window* button = children[i];  // creation order is the tab order
    ASSERT_NE(expected[i].Button, nullptr);
    EXPECT_EQ(fake::Of(expected[i].Button->Handle), button);
    EXPECT_EQ(button->ClassName, "BUTTON");
    EXPECT_EQ(button->Title, expected[i].Caption);
    EXPECT_EQ(button->Style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    EXPECT_EQ(button->X, 8);
    EXPECT_EQ(button->Y, expected[i].Top);
    EXPECT_EQ(button->Width, 151);
    EXPECT_EQ(button->Height, 25);
    ASSERT_NE(button->Font, nullptr);
    // The fake's font handles are pointers to its own Font records, so the cast reads back what
    // was asked for.
    const auto* font = reinterpret_cast<const fake::Font*>(button->Font);
    // A negative height asks for a character height in pixels, without the internal leading.
    EXPECT_EQ(font->Height, -11);
    EXPECT_EQ(font->Weight, FW_NORMAL);
    EXPECT_EQ(font->CharSet, static_cast<DWORD>(DEFAULT_CHARSET));
    EXPECT_EQ(font->FaceName, "MS Sans Serif");
  }
}

// Sizes at one resolution: the client area, the buttons' left edge, their
// tops, width and height, and the font's height.
struct TDpiCase {
  int Dpi;
  // Multiples of the size at 96: at 144 dots the factor is 1.5, so 168 x 104 becomes 252 x 156.
  int ClientWidth, ClientHeight;
  // Each value is scaled by itself and rounded: at 120 dots the width 151 * 1.25 = 188.75 gives
  // 189, and the height 25 * 1.25 = 31.25 gives 31.
  int Left, Tops[3], Width, Height;
  // Scaled from the -11 pixels, not from a point size. At 144 dots -16.5 must give -17; adding a
  // half and rounding down would give -16.
  int FontHeight;
};

// An ASSERT here leaves only this function, so the calling test goes on after it.
void ExpectPanelAt(const TfrmMain& form, const TDpiCase& at) {
  const std::vector<fake::Window*> buttons = fake::ChildrenOf(form.Handle);
  ASSERT_EQ(buttons.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(buttons[i]->Title);
    EXPECT_EQ(buttons[i]->X, at.Left);
    EXPECT_EQ(buttons[i]->Y, at.Tops[i]);
    EXPECT_EQ(buttons[i]->Width, at.Width);
    EXPECT_EQ(buttons[i]->Height, at.Height);
    ASSERT_NE(buttons[i]->Font, nullptr);
    EXPECT_EQ(reinterpret_cast<const fake::Font*>(buttons[i]->Font)->Height, at.FontHeight);
  }
}

// Halves round away from zero.
const TDpiCase AtDpi[] = {
    {96, 168, 104, 8, {8, 40, 72}, 151, 25, -11},
    {120, 210, 130, 10, {10, 50, 90}, 189, 31, -14},
    {144, 252, 156, 12, {12, 60, 108}, 227, 38, -17},
    {192, 336, 208, 16, {16, 80, 144}, 302, 50, -22},
};

class PanelDpiTest : public PanelFormTest, public ::testing::WithParamInterface<TDpiCase> {};

TEST_P(PanelDpiTest, ThePanelOpensScaledToTheScreensResolution) {
  const TDpiCase& at = GetParam();
  // Set before the form is constructed, which is when the form takes its size from the screen. The
  // shared panel already exists by now, hence a form of the test's own.
  fake::ScreenDpi = at.Dpi;
  TfrmMain form;
  const fake::Window* window = fake::Of(form.Handle);
  // The fake's frame has the same thickness at every resolution, so only the client part grows:
  // 210 + 6 = 216 at 120 dots.
  EXPECT_EQ(window->Width, at.ClientWidth + 2 * fake::FrameSide);
  EXPECT_EQ(window->Height, at.ClientHeight + 2 * fake::FrameSide + fake::FrameCaption);
  ExpectPanelAt(form, at);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PanelDpiTest, ::testing::ValuesIn(AtDpi),
                         [](const auto& info) { return std::to_string(info.param.Dpi) + "dpi"; });

TEST_F(PanelFormTest, ANewResolutionRescalesThePanelIntoTheSuggestedFrame) {
  TfrmMain form;
  // Relies on the order of the table: index 3 must stay the row for 192.
  const TDpiCase& at192 = AtDpi[3];
  // Right and bottom are left and top plus the outer size: 336 + 6 = 342 wide and 208 + 6 + 20 =
  // 234 high.
  RECT suggested{100, 50, 100 + 342, 50 + 234};
  // ScreenDpi is still 96 here, so the form passes only if it takes the new resolution from the
  // message.
  SendMessageA(form.Handle, WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  const fake::Window* window = fake::Of(form.Handle);
  EXPECT_EQ(window->X, 100);
  EXPECT_EQ(window->Y, 50);
  EXPECT_EQ(window->Width, 342);
  EXPECT_EQ(window->Height, 234);
  ExpectPanelAt(form, at192);
}

TEST_F(PanelFormTest, EveryRequestToCloseIsRefused) {
  CloseControlPanel();
  EXPECT_TRUE(Panel()->Visible);
  SendMessageA(frmMain->Handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Panel()->Visible);
  EXPECT_FALSE(Panel()->Destroyed);
  // The default handling of WM_CLOSE destroys the window, so the form has to keep the message to
  // itself.
  for (UINT message : fake::DefaultProcessed) EXPECT_NE(message, static_cast<UINT>(WM_CLOSE));
}

// Two hundred turns, a face and a number of fifths drawn for each.
TEST_F(PanelFormTest, ScrambleMakesItsTwoHundredRandomTurnsAtOnce) {
  // The count runs on through the whole process, so only the difference belongs to this press.
  const uint64_t draws = RandomDrawCount;
  Press(frmMain->btnScramble);
  EXPECT_EQ(RandomDrawCount - draws, 400u);
  EXPECT_NE(Stickers, SolvedPosition());
}

TEST_F(PanelFormTest, AltAndTheAccessLetterPressesItsButton) {
  // SC_KEYMENU brings the typed letter in LPARAM. No button has 'x', so the message must go on to
  // the default handling and turn nothing.
  SendMessageA(frmMain->Handle, WM_SYSCOMMAND, SC_KEYMENU, 'x');
  EXPECT_EQ(Stickers, SolvedPosition());
  EXPECT_EQ(fake::DefaultProcessed, std::vector<UINT>{WM_SYSCOMMAND});
  // A capital letter must find the button as well, although AccessKeyOf gives small letters.
  SendMessageA(frmMain->Handle, WM_SYSCOMMAND, SC_KEYMENU, 'R');
  EXPECT_NE(Stickers, SolvedPosition());
  fake::DialogAnswers = {{false, "", 0}, {false, "", 0}};
  SendMessageA(frmMain->Handle, WM_SYSCOMMAND, SC_KEYMENU, 'l');
  SendMessageA(frmMain->Handle, WM_SYSCOMMAND, SC_KEYMENU, 's');
  ASSERT_EQ(fake::DialogRequests.size(), 2u);
  EXPECT_FALSE(fake::DialogRequests[0].Saving);
  EXPECT_TRUE(fake::DialogRequests[1].Saving);
}

// The form's side of dialog navigation: it keeps the focus on a button,
// which is the default one that Return presses.
TEST_F(PanelFormTest, TheFocusStaysOnAButtonAndReturnPressesIt) {
  const HWND form = frmMain->Handle;
  SendMessageA(form, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(fake::Focus, frmMain->btnLoadZanto->Handle) << "the first button in tab order";

  SetFocus(frmMain->btnScramble->Handle);
  const LRESULT defaultButton = SendMessageA(form, DM_GETDEFID, 0, 0);
  // The high word says whether there is a default button, the low word holds its id.
  EXPECT_EQ(HIWORD(defaultButton), DC_HASDEFID);
  EXPECT_EQ(LOWORD(defaultButton), fake::Of(frmMain->btnScramble->Handle)->Id);

  // Left and activated again, the form gives the focus back to that button.
  SendMessageA(form, WM_ACTIVATE, WA_INACTIVE, 0);
  // Only after the deactivation: the form has to note the focused button while it still has the
  // focus.
  SetFocus(nullptr);
  EXPECT_EQ(SendMessageA(form, DM_GETDEFID, 0, 0), 0) << "no default button without the focus";
  SendMessageA(form, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(fake::Focus, frmMain->btnScramble->Handle);

  // Navigation sends IDOK for Return without a default button and IDCANCEL
  // for Escape; neither may name a button.
  for (const fake::Window* button : fake::ChildrenOf(form)) {
    EXPECT_NE(button->Id, IDOK);
    EXPECT_NE(button->Id, IDCANCEL);
  }
}

TEST_F(PanelFormTest, SaveAndLoadGoThroughTheDialogsWhichRememberTheChoice) {
  const std::string path = Folder + "/position.zto";
  Scramble(5);
  const TStickerState saved = Stickers;
  // The save is answered with filter 2 and the load with filter 1, so that a memory shared by both
  // dialogs would show below.
  fake::DialogAnswers = {{true, path, 2}};
  Press(frmMain->btnSaveZanto);
  // Without this the comparison after the load would hold even if the load did nothing.
  ResetStickers();
  fake::DialogAnswers = {{true, path, 1}};
  Press(frmMain->btnLoadZanto);
  EXPECT_EQ(Stickers, saved);
  EXPECT_TRUE(fake::Boxes.empty());

  ASSERT_EQ(fake::DialogRequests.size(), 2u);
  for (const fake::DialogRequest& request : fake::DialogRequests) {
    EXPECT_EQ(request.Filter, PositionFilter);
    EXPECT_EQ(request.DefExt, "zto");
    EXPECT_EQ(request.Flags & OFN_OVERWRITEPROMPT, 0u) << "no question before a replace";
    EXPECT_EQ(request.Flags & (OFN_HIDEREADONLY | OFN_ENABLESIZING),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_ENABLESIZING));
  }
  EXPECT_TRUE(fake::DialogRequests[0].Saving);
  EXPECT_FALSE(fake::DialogRequests[1].Saving);

  // Each dialog reopens with its own last choice.
  fake::Reset();
  // Cancelled answers are enough, since each request is recorded with what the dialog offered at
  // its opening.
  fake::DialogAnswers = {{false, "", 0}, {false, "", 0}};
  Press(frmMain->btnSaveZanto);
  Press(frmMain->btnLoadZanto);
  ASSERT_EQ(fake::DialogRequests.size(), 2u);
  EXPECT_EQ(fake::DialogRequests[0].File, path);
  EXPECT_EQ(fake::DialogRequests[0].FilterIndex, 2u);
  EXPECT_EQ(fake::DialogRequests[1].File, path);
  EXPECT_EQ(fake::DialogRequests[1].FilterIndex, 1u);
}

TEST_F(PanelFormTest, ACancelledDialogTouchesNothing) {
  Scramble(5);
  const TStickerState before = Stickers;
  fake::DialogAnswers = {{false, "", 0}, {false, "", 0}};
  Press(frmMain->btnLoadZanto);
  Press(frmMain->btnSaveZanto);
  EXPECT_EQ(Stickers, before);
  EXPECT_TRUE(fake::Boxes.empty());
}

// A name the dialog cannot return (too long for it, say) is shown as an
// error, and the dialog keeps offering the last name that could be used.
TEST_F(PanelFormTest, ANameTheDialogCannotReturnIsAnError) {
  const std::string kept = Folder + "/kept.zto";
  fake::DialogAnswers = {{true, kept, 1}};
  // No such file exists, so this load fails with a box, which the Reset in the loop clears. The
  // name is kept all the same, because the dialog accepted it.
  Press(frmMain->btnLoadZanto);
  for (DWORD error : {FNERR_INVALIDFILENAME, FNERR_BUFFERTOOSMALL}) {
    fake::Reset();
    // The first answer fails with an error code; the second is a plain cancel, there only to
    // record the name offered next.
    fake::DialogAnswers = {{false, "", 0, error}, {false, "", 0}};
    Press(frmMain->btnLoadZanto);
    ASSERT_EQ(fake::Boxes.size(), 1u) << error;
    EXPECT_EQ(fake::Boxes[0].Text, "Invalid filename.");
    Press(frmMain->btnLoadZanto);
    ASSERT_EQ(fake::DialogRequests.size(), 2u);
    EXPECT_EQ(fake::DialogRequests[1].File, kept);
  }
  EXPECT_EQ(Stickers, SolvedPosition());
}

TEST_F(PanelFormTest, AnErrorInAHandlerIsShownInAnErrorBox) {
  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // opens it.
  std::ofstream(Folder + "/short.zto") << "short";
  // The full length with a colour of 13, one above the highest: the length check passes and the
  // colour check must refuse it.
  std::ofstream(Folder + "/bad.zto") << std::string(StickerCount, '\x0d');
  const struct {
    std::string Name;
    const char* Text;
  } cases[] = {{"missing.zto", "File not found."},
               {"short.zto", "Read beyond end of file."},
               {"bad.zto", "Invalid position file."}};
  for (const auto& c : cases) {
    fake::Reset();
    fake::DialogAnswers = {{true, Folder + "/" + c.Name, 1}};
    Press(frmMain->btnLoadZanto);
    ASSERT_EQ(fake::Boxes.size(), 1u) << c.Name;
    EXPECT_EQ(fake::Boxes[0].Text, c.Text);
    EXPECT_EQ(fake::Boxes[0].Caption, Application.Title);
    EXPECT_EQ(fake::Boxes[0].Type, static_cast<UINT>(MB_OK | MB_ICONERROR | MB_TASKMODAL));
    EXPECT_EQ(Stickers, SolvedPosition()) << c.Name;
  }
  EXPECT_EQ(Application.Title, "Vozididudira") << "from the program file VOZIDIDUDIRA.EXE";
}

// The folders go first, with either slash, then everything from the first dot:
// "/opt/voz.2/Puzzle.old.exe" gives "Puzzle", and the dot in "voz.2" doesn't count. A name in
// capitals keeps only its first one, but a small first letter is not raised.
TEST(FormLibraryTest, TheApplicationTitleComesFromTheProgramFileName) {
  const struct {
    const char* Path;
    const char* Title;
  } cases[] = {{"/usr/games/Vozididudira", "Vozididudira"},
               {"C:\\Games\\VOZIDIDUDIRA.EXE", "Vozididudira"},
               {"/opt/voz.2/Puzzle.old.exe", "Puzzle"},
               {"relative", "relative"},
               {"/x/.hidden", ""}};
  for (const auto& c : cases) EXPECT_EQ(TitleFromProgramFileName(c.Path), c.Title) << c.Path;
}

// A doubled ampersand stands for the character itself and is skipped as a pair, so "Fish &&
// &Chips" gives 'c' and not a space. NUL means that there is no access letter.
TEST(FormLibraryTest, TheAccessLetterFollowsASingleAmpersand) {
  EXPECT_EQ(AccessKeyOf("&Load Position"), 'l');
  EXPECT_EQ(AccessKeyOf("Sc&ramble"), 'r');
  EXPECT_EQ(AccessKeyOf("Fish && &Chips"), 'c');
  EXPECT_EQ(AccessKeyOf("None"), '\0');
  EXPECT_EQ(AccessKeyOf("Trailing&"), '\0');
}

// The cases fit a comparison of the last character with '.': a letter, a digit or '?' sorts after
// it and gets a full stop, '(' sorts before it and gets none. An empty message stays empty.
TEST(FormLibraryTest, TheErrorTextEndsWithAFullStop) {
  const struct {
    const char* Message;
    const char* Text;
  } cases[] = {{"Disk full", "Disk full."},
               {"Invalid position file.", "Invalid position file."},
               {"I/O error 21", "I/O error 21."},
               {"Odd (", "Odd ("},
               {"Why?", "Why?."},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(ExceptionBoxText(c.Message), c.Text) << c.Message;
}

}  // namespace
