// The program's one pseudo-random generator.
//
// A SplitMix64 sequence from a fixed state, reduced to a range by Lemire's
// multiply-and-reject method. Both steps are plain integer arithmetic of our
// own, so every compiler and standard library gives the same draws, and the
// scrambles of one run repeat in the next. Nothing seeds it from a clock.
#pragma once

#include <cstdint>

// A uniform draw from 1..n (n >= 1).
uint32_t RandomFrom1To(uint32_t n);

// How many draws have been made since the program started.
extern uint64_t RandomDrawCount;
