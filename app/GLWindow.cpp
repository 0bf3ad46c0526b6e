// The rendering window: its class, the window, its own device context with a
// double-buffered RGBA pixel format and a depth buffer, the GL context (its
// state and projection are in GLState.cpp), the window procedure,
// and the teardown that releases all of it.
#include "app/App.h"
#include "app/Input.h"
#include "app/Resources.h"

#include "mesh/Mesh.h"
#include "panel/UMain.h"
#include "platform/GL.h"
#include "platform/SwapControl.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

HWND GLWindowHandle = nullptr;
HDC GLDeviceContext = nullptr;
HGLRC GLRenderContext = nullptr;
bool Keys[256] = {};
bool EscapePressed = false;
bool PictureChanged = false;
bool ClientAreaEmpty = false;

namespace {
const char* const ClassName = "OpenGL";
// Between the end of CreateGLWindow and KillGLWindow the context is current
// and set up, so the window can be painted.
bool ReadyToPaint = false;
const char* const WindowTitle = "Vozididudira";
constexpr BYTE DepthBits = 16;

void ShowError(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR); }

bool RegisterWindowClass() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  // Deliberately carries the program's icon (a bare class has none) for frame and task bar.
  windowClass.hIcon = LoadIconA(windowClass.hInstance, MAKEINTRESOURCEA(IDI_PROGRAM));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = ClassName;
  return RegisterClassA(&windowClass) != 0;
}

HWND CreateRenderingWindow(int width, int height) {
  return CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, ClassName, WindowTitle,
                         WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, width,
                         height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

PIXELFORMATDESCRIPTOR PixelFormatRequest(int bits) {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = static_cast<BYTE>(bits);
  request.cDepthBits = DepthBits;
  request.iLayerType = PFD_MAIN_PLANE;
  return request;
}

// Tears down what was made, then reports the failure; start-up stops here.
bool Abandon(const char* text) {
  KillGLWindow();
  ShowError(text);
  return false;
}

// The pick turns client rows into GL rows with the client height.
void TrackClientHeight() {
  RECT client{};
  if (GetClientRect(GLWindowHandle, &client)) PickClientHeight = client.bottom - client.top;
}

void OnCreate() {
  BuildMesh();
  ResetStickers();
  CreateControlPanel();
}

void OnSize(LPARAM lParam) {
  int width = LOWORD(lParam), height = HIWORD(lParam);
  ClientAreaEmpty = width == 0 || height == 0;
  PickClientHeight = height;
  ResizeGL(width, height);
  PictureChanged = true;
}

// An expose, also while a message box or a file dialog runs its own loop,
// repaints the picture as it stands. The spin and a running turn advance
// only in the frame loop, so both are held for this drawing.
void RepaintPicture() {
  if (!ReadyToPaint) return;
  const float spin = SpinStep;
  const int32_t turn = TurnDegreesLeft;
  SpinStep = 0.0f;
  TurnDegreesLeft = 0;
  DrawScene();
  SpinStep = spin;
  TurnDegreesLeft = turn;
  SwapBuffers(GLDeviceContext);
}

void OnKeyDown(WPARAM key) {
  KeyActions(key);
  Keys[key & 0xFF] = true;
  if (key == VK_ESCAPE) EscapePressed = true;
}

void OnClose() {
  CloseControlPanel();
  PostQuitMessage(0);
}
}  // namespace

bool CreateGLWindow(int width, int height, int bits) {
  EscapePressed = false;
  ClientAreaEmpty = false;
  if (!RegisterWindowClass()) {
    ShowError("Failed to register the window class!");
    return false;
  }
  GLWindowHandle = CreateRenderingWindow(width, height);
  if (!GLWindowHandle) return Abandon("Unable to create window!");
  GLDeviceContext = GetDC(GLWindowHandle);
  if (!GLDeviceContext) return Abandon("Unable to get a device context!");
  PIXELFORMATDESCRIPTOR request = PixelFormatRequest(bits);
  int format = ChoosePixelFormat(GLDeviceContext, &request);
  if (format == 0) return Abandon("Unable to find a suitable pixel format");
  if (!SetPixelFormat(GLDeviceContext, format, &request))
    return Abandon("Unable to set the pixel format");
  GLRenderContext = wglCreateContext(GLDeviceContext);
  if (!GLRenderContext) return Abandon("Unable to create an OpenGL rendering context");
  if (!wglMakeCurrent(GLDeviceContext, GLRenderContext))
    return Abandon("Unable to activate OpenGL rendering context");
  // Frames are presented at the display's rate where the system offers it.
  ArrangeSwapIntervalOne(GLDeviceContext);

  ShowWindow(GLWindowHandle, SW_SHOW);
  SetForegroundWindow(GLWindowHandle);
  SetFocus(GLWindowHandle);
  TrackClientHeight();
  ResizeGL(width, height);
  InitGL();
  ReadyToPaint = true;
  return true;
}

void KillGLWindow() {
  ReadyToPaint = false;
  if (!wglMakeCurrent(GLDeviceContext, nullptr)) ShowError("Release of DC and RC failed!");
  if (!wglDeleteContext(GLRenderContext)) ShowError("Release of rendering context failed!");
  GLRenderContext = nullptr;
  if (GLDeviceContext && !ReleaseDC(GLWindowHandle, GLDeviceContext))
    ShowError("Release of device context failed!");
  GLDeviceContext = nullptr;
  if (GLWindowHandle && !DestroyWindow(GLWindowHandle)) ShowError("Unable to destroy window!");
  GLWindowHandle = nullptr;
  if (!UnregisterClassA(ClassName, GetModuleHandleA(nullptr)))
    ShowError("Unable to unregister window class!");
}

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_SIZE: OnSize(lParam); return 0;
    case WM_CLOSE: OnClose(); return 0;
    // Default processing then validates the window, as BeginPaint would.
    case WM_PAINT: RepaintPicture(); return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_KEYUP: Keys[wParam & 0xFF] = false; return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: Press(window, wParam, lParam); return 0;
    case WM_MOUSEMOVE: DragMovement(lParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: Release(); return 0;
    case WM_CAPTURECHANGED: EndViewDrag(); return 0;
    case WM_MOUSEWHEEL: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
