// Start-up of the rendering window, observed on a real X server.
#include "AppTestSupport.h"

#include "mesh/Mesh.h"
#include "panel/UMain.h"
#include "platform/GL.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Both spies append to this one list, so calls and create messages stand in the order in which
// they happened.
std::vector<std::string> Events;
// Each flag here and on the next line starts at the opposite of what the test expects, so a spy
// that never gets to set it makes the test fail.
bool MeshBuiltAfterCreate = false, SolvedAfterCreate = false, PanelAfterCreate = false;
bool CurrentAtShow = false, CurrentAtCreate = true;

const char* NameOf(LayerCall call) {
  switch (call) {
    case LayerCall::RegisterClassA: return "RegisterClassA";
    case LayerCall::CreateWindowExA: return "CreateWindowExA";
    case LayerCall::GetDC: return "GetDC";
    case LayerCall::ChoosePixelFormat: return "ChoosePixelFormat";
    case LayerCall::SetPixelFormat: return "SetPixelFormat";
    case LayerCall::wglCreateContext: return "wglCreateContext";
    case LayerCall::wglMakeCurrent: return "wglMakeCurrent";
    case LayerCall::ShowWindow: return "ShowWindow";
    case LayerCall::SetForegroundWindow: return "SetForegroundWindow";
    case LayerCall::SetFocus: return "SetFocus";
    default: return "other";
  }
}

void RecordCall(LayerCall call) {
  // The device context is asked for once the create message has returned.
  if (call == LayerCall::GetDC) {
    // The list is full only when the layer of neighbouring triangles has been collected too, 25
    // own and 30 more, so this shows a finished build and not just a started one.
    MeshBuiltAfterCreate = FaceTriangles[1].size() == OwnTriangleCount + LayerTriangleCount;
    SolvedAfterCreate = Stickers[StickerIndex(7, CentrePosition)] == 7;
    PanelAfterCreate = frmMain != nullptr;
  }
  // Windows other than the rendering window may be shown as well. The one that counts directly
  // follows wglMakeCurrent, so this check must come before the push_back below, while back() is
  // still the previous call.
  if (call == LayerCall::ShowWindow && Events.back() == "wglMakeCurrent")
    CurrentAtShow = glXGetCurrentContext() != nullptr;
  Events.push_back(NameOf(call));
}

void RecordMessage(HWND window, UINT message, WPARAM, LPARAM) {
  if (message != WM_CREATE) return;
  // CreateWindowExA returns the handle only after WM_CREATE has been handled, so a create message
  // that comes while GLWindowHandle is null is accepted. Once the handle is set, those of other
  // windows are left out.
  if (window != GLWindowHandle && GLWindowHandle) return;
  CurrentAtCreate = glXGetCurrentContext() != nullptr;
  Events.push_back("WM_CREATE");
}

// Other events may lie in between. With A, X, B recorded, {A, B} is found, but {B, A} is not,
// since the search for A starts behind B. Stepping past each match also makes a name given twice
// need two events.
bool InOrder(const std::vector<std::string>& expected) {
  auto at = Events.begin();
  for (const std::string& name : expected) {
    at = std::find(at, Events.end(), name);
    if (at == Events.end()) return false;
    ++at;
  }
  return true;
}

TEST_F(AppTest, StartUpBuildsTheMeshAndResetsInsideCreationAndHasTheContextBeforeShowing) {
  // The centre of face 7 holds 3 from here on, so reading 7 there at the GetDC call proves that a
  // reset took place during creation.
  Stickers.fill(3);
  LayerCallSpy = RecordCall;
  LayerMessageSpy = RecordMessage;
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  // The spies come off before KillGLWindow, so the closing adds nothing to the events.
  LayerCallSpy = nullptr;
  LayerMessageSpy = nullptr;
  EXPECT_TRUE(InOrder({"RegisterClassA", "CreateWindowExA", "WM_CREATE", "GetDC",
                       "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
                       "wglMakeCurrent", "ShowWindow", "SetForegroundWindow", "SetFocus"}));
  EXPECT_TRUE(MeshBuiltAfterCreate);
  EXPECT_TRUE(SolvedAfterCreate);
  EXPECT_TRUE(PanelAfterCreate) << "the control panel is opened by the create message";
  EXPECT_FALSE(CurrentAtCreate) << "there is no context yet while the window is created";
  EXPECT_TRUE(CurrentAtShow) << "the context is current before the window is shown";
  EXPECT_TRUE(Boxes.empty());
  KillGLWindow();
  EXPECT_TRUE(Boxes.empty());
}

// Whether upper is stacked above lower among the root's children (which the
// server lists bottom first).
bool StackedAbove(Window upper, Window lower) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  // A window that is not a direct child of the root, such as one a window manager has put into a
  // frame, keeps -1, and the answer is then false.
  int upperAt = -1, lowerAt = -1;
  if (XQueryTree(xinput::Connection(), DefaultRootWindow(xinput::Connection()), &root, &parent,
                 &children, &count))
    for (unsigned i = 0; i < count; ++i) {
      if (children[i] == upper) upperAt = static_cast<int>(i);
      if (children[i] == lower) lowerAt = static_cast<int>(i);
    }
  // Xlib allocates the list of children, and the caller has to free it.
  if (children) XFree(children);
  return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

TEST_F(AppTest, TheRenderingWindowIsMappedFocusedWithItsTitleClassAndSize) {
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  Window native = RenderingWindow();
  ASSERT_NE(native, 0ul);
  EXPECT_TRUE(xinput::Viewable(native));
  EXPECT_EQ(xinput::FocusedWindow(), native);
  EXPECT_EQ(xinput::TextProperty(native, "WM_NAME"), "Vozididudira");
  // WM_CLASS names the program, not the window class "OpenGL"; the window
  // carries the program's icon in every size the program has.
  EXPECT_EQ(xinput::ClassHint(native), xinput::ProgramClassHint());
  EXPECT_EQ(xinput::IconSizes(native), (std::vector<int>{16, 32, 48, 64, 128}));
  int width, height;
  xinput::Size(native, width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(PickClientHeight, 600);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // GL_VIEWPORT gives x, y, width, height, so the size is in entries 2 and 3.
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  EXPECT_FALSE(PickMode);
  for (bool key : Keys) EXPECT_FALSE(key);
  EXPECT_TRUE(StackedAbove(PanelWindow(), native)) << "the control panel stays on top";
  KillGLWindow();
  EXPECT_FALSE(xinput::Viewable(native));
}

unsigned long CentrePixel() {
  XImage* image =
      XGetImage(xinput::Connection(), AppTest::RenderingWindow(), 400, 300, 1, 1, AllPlanes, ZPixmap);
  // A failed read gives 0, the same as black, so it cannot pass for the white the test looks for.
  if (!image) return 0;
  unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

TEST_F(AppTest, TheFirstFramesShowTheStartImageWithFace7WhiteAtTheCentre) {
  unsigned long centre = 0;
  int result = RunLoop(Wait(3) << [&] {
    // The pixel is read through X and not through GL, so the drawing has to be complete first.
    glFinish();
    centre = CentrePixel();
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_EQ(result, 0);
  const TColour& white = FaceColours[7 - 1];
  // Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, the layout that CentrePixel's
  // mask keeps: 255, 255, 255 becomes 0xFFFFFF.
  unsigned long expected = (white.Red << 16) | (white.Green << 8) | white.Blue;
  EXPECT_EQ(centre, expected);
}

}  // namespace
