// Frame pacing of the rendering window, the same on every platform.
//
// Provides: PresentFrame. The swap interval of 1 that the program asks for
// is not honoured everywhere (Wine accepts it and ignores it; Xvfb has no
// display to wait for), so the extension string is not trusted: each frame
// is timed, and one that comes less than a display period after the start
// of the one before waits out the rest of the period. Where the swap waits
// for the display itself, the frames come a period apart and nothing is
// added. A frame that overruns its period is followed at once, not a period
// later. Does not provide: pacing of the repaints that an expose asks for,
// which present with SwapBuffers alone.
#include "platform/SwapControl.h"

#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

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

}  // namespace

BOOL PresentFrame(HDC dc) {
  const BOOL presented = SwapBuffers(dc);
  const Clock::time_point now = Clock::now();
  const Clock::time_point due = LastFrameStart + DisplayPeriod(dc);
  if (now < due) {
    WaitUntil(due);
    LastFrameStart = due;
  } else {
    LastFrameStart = now;  // an overrun, or the first frame after a wait
  }
  return presented;
}
