// The mesh's one rounding to single, used wherever the construction and the
// rotations store a value computed in double. Internal to mesh/.
//
// A plain static_cast<float> is not kept by every build: once GCC 12's SLP
// vectoriser has paired x and y, its folding of two conversions in a row
// takes (vector of double)(vector of float)v for a widening of v and drops
// both (it compares the vectors' lane counts where it means the elements'
// precision), so a rounding between two double computations vanishes at -O2
// and -O3 though no flag relaxes floating point. A store to a volatile
// single and its load are kept at every optimisation level and by every
// compiler, so the value that goes on is the rounded one.
#pragma once

inline float Single(double value) {
  volatile float stored = static_cast<float>(value);
  return stored;
}
