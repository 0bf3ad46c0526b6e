// Frame pacing of the rendering window, the same on every platform.
//
// Provides: PresentFrame. The swap interval of 1 that the program asks for
// is not honoured everywhere (Wine accepts it and ignores it; Xvfb has no
// display to wait for), so whether the swap waits for the display is found
// by timing the presented frames, not from the extension string: once eight
// back-to-back frames in a row come in less than three quarters of a display
// period each, the frames are paced here, one display period from the start
// of one to the start of the next. A frame that overruns its period is
// followed at once, not a period later. Does not provide: pacing of the
// repaints that an expose asks for, which present with SwapBuffers alone.
#include "platform/SwapControl.h"

#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int FastFramesThatDecide = 8;

bool PacedHere = false;
int FastFramesInARow = 0;
Clock::time_point LastFrameStart{};

#ifdef _WIN32
// Sleep counts in whole scheduler ticks (15.6 ms unless raised), which is
// a whole display period, so the wait is a high-resolution timer where the
// system has one.
void WaitUntil(Clock::time_point when) {
  constexpr DWORD HighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  static HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
  const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now());
  if (wait.count() <= 0) return;
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(wait.count() / 100);  // relative, in 100 ns
  if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
    WaitForSingleObject(timer, INFINITE);
  else
    std::this_thread::sleep_until(when);
}
#else
void WaitUntil(Clock::time_point when) { std::this_thread::sleep_until(when); }
#endif

Clock::duration DisplayPeriod(HDC dc) {
  static const double rate = DisplayRefreshRate(dc);
  return std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / rate));
}

// A frame that follows the last one closely is evidence either way; a gap
// of two periods or more (the loop waited for a message) is none.
void LearnWhetherTheSwapWaits(Clock::duration sinceLast, Clock::duration period) {
  if (sinceLast >= 2 * period) return;
  FastFramesInARow = sinceLast < period * 3 / 4 ? FastFramesInARow + 1 : 0;
  PacedHere = FastFramesInARow >= FastFramesThatDecide;
}
}  // namespace

BOOL PresentFrame(HDC dc) {
  const BOOL presented = SwapBuffers(dc);
  const Clock::duration period = DisplayPeriod(dc);
  const Clock::time_point now = Clock::now();
  if (!PacedHere) {
    LearnWhetherTheSwapWaits(now - LastFrameStart, period);
    LastFrameStart = now;
    return presented;
  }
  const Clock::time_point due = LastFrameStart + period;
  if (now < due) {
    WaitUntil(due);
    LastFrameStart = due;
  } else {
    LastFrameStart = now;  // an overrun, or the first frame after a wait
  }
  return presented;
}
