// Test hooks: the table of calls made to fail, and the call, message and
// message box spies.
//
// Provides: LayerFailCall, LayerClearFaults, LayerCallFails, LayerCallSpy,
// LayerMessageSpy, LayerMessageBoxSpy. Does not provide: anything a running
// program uses; all of it stays inert unless a test sets it.
#include "platform/core/Core.h"

#include <array>

namespace {
std::array<bool, static_cast<size_t>(LayerCall::Count)> FailingCalls{};
}

LayerMessageBoxHook LayerMessageBoxSpy = nullptr;
LayerCallHook LayerCallSpy = nullptr;
LayerMessageHook LayerMessageSpy = nullptr;

void LayerFailCall(LayerCall call) { FailingCalls[static_cast<size_t>(call)] = true; }

void LayerClearFaults() { FailingCalls.fill(false); }

bool LayerCallFails(LayerCall call) {
  if (LayerCallSpy) LayerCallSpy(call);
  return FailingCalls[static_cast<size_t>(call)];
}
