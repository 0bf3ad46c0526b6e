// The layer's file dialogs on the real chooser, driven through real X input:
// a path is typed as a person would, and the result is what the Win32 call
// reports. Covers the completion by the default extension, the filter entry
// in and out, no question before a file is replaced, cancel, and the errors.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Win32.h"
#include "platform/StartUp.h"
#include "tests/support/HelperProcess.h"

namespace {

constexpr char PositionFilter[] = "Zanto files\0*.zto\0All files\0*.*\0";
constexpr DWORD ZantoEntry = 1, AllFilesEntry = 2;

// Types keys into the dialog from a process of its own once the dialog is
// on the screen; it is stopped when the dialog has returned.
class DialogDriver {
 public:
  explicit DialogDriver(const std::string& keys)
      : Helper("xdotool search --sync --onlyvisible --name '^layer_dialog_tests$' >/dev/null; "
               "sleep 0.6; " + keys) {}

 private:
  THelperProcess Helper;
};

// Presses Escape every second: a question, or a dialog that did not take the
// keys, would otherwise stay open for ever.
constexpr char KeepCancelling[] = "while sleep 1; do xdotool key Escape; done";

std::string TypePath(const std::string& path) {
  return "xdotool key ctrl+l; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 10 '" + path +
         "'; sleep 0.2; xdotool key Return; sleep 3; " + KeepCancelling;
}

class FileDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(PreparePlatform()); }

  void SetUp() override {
    Folder = "/tmp/vozdialog" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf " + Folder + " && mkdir " + Folder).c_str()), 0);
    File.assign(512, '\0');
    Request = OPENFILENAMEA{};
    Request.lStructSize = sizeof Request;
    Request.lpstrFilter = PositionFilter;
    Request.lpstrFile = File.data();
    Request.nMaxFile = static_cast<DWORD>(File.size());
    Request.lpstrDefExt = "zto";
    Request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
  }

  void TearDown() override { std::system(("rm -rf " + Folder).c_str()); }

  BOOL Run(bool saving, const std::string& keys) {
    DialogDriver driver(keys);
    return saving ? GetSaveFileNameA(&Request) : GetOpenFileNameA(&Request);
  }

  std::string Folder;
  std::vector<char> File;
  OPENFILENAMEA Request;
};

struct TypedName {
  const char* Name;
  bool Saving;
  DWORD FilterIndex;
  const char* Typed;
  const char* Existing;  // a file already in the folder, or ""
  const char* Chosen;
};

void PrintTo(const TypedName& typed, std::ostream* out) {
  *out << typed.Name;
}

class TypedNameTest : public FileDialogTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(TypedNameTest, GivesThePathWithTheDefaultExtensionWhereItBelongs) {
  const TypedName& c = GetParam();
  if (*c.Existing != '\0') std::ofstream(Folder + "/" + c.Existing) << "old";
  Request.nFilterIndex = c.FilterIndex;
  ASSERT_TRUE(Run(c.Saving, TypePath(Folder + "/" + c.Typed))) << CommDlgExtendedError();
  const std::string chosen = Folder + "/" + c.Chosen;
  EXPECT_EQ(std::string(File.data()), chosen);
  EXPECT_EQ(Request.nFilterIndex, c.FilterIndex);
  EXPECT_EQ(Request.nFileOffset, Folder.size() + 1);
  // The dialog only chooses: it neither creates nor changes a file.
  struct stat info;
  if (*c.Existing == '\0') {
    EXPECT_NE(stat(chosen.c_str(), &info), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TypedNameTest,
    ::testing::Values(
        TypedName{"save_zanto_entry_completes", true, ZantoEntry, "pos", "", "pos.zto"},
        TypedName{"save_all_files_keeps_the_name", true, AllFilesEntry, "pos", "", "pos"},
        TypedName{"save_keeps_an_extension", true, ZantoEntry, "pos.dat", "", "pos.dat"},
        TypedName{"save_replaces_without_a_question", true, ZantoEntry, "old.zto", "old.zto",
                  "old.zto"},
        TypedName{"open_zanto_entry_completes", false, ZantoEntry, "pos", "", "pos.zto"},
        TypedName{"open_keeps_an_existing_name", false, ZantoEntry, "plain", "plain", "plain"},
        TypedName{"open_all_files_keeps_the_name", false, AllFilesEntry, "pos", "", "pos"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileDialogTest, CancelReturnsFalseWithNoErrorAndKeepsTheName) {
  const std::string initial = Folder + "/initial.zto";
  initial.copy(File.data(), initial.size());
  for (bool saving : {true, false}) {
    EXPECT_FALSE(Run(saving, KeepCancelling)) << saving;
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::string(File.data()), initial);
  }
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsAnError) {
  Request.nMaxFile = 8;
  EXPECT_FALSE(Run(true, TypePath(Folder + "/long-name.zto")));
  EXPECT_EQ(CommDlgExtendedError(), 0x3003u);  // FNERR_BUFFERTOOSMALL
}

TEST_F(FileDialogTest, AWrongStructureSizeIsRefusedAtOnce) {
  Request.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&Request));
  EXPECT_EQ(CommDlgExtendedError(), 0x0001u);  // CDERR_STRUCTSIZE
}

}  // namespace
