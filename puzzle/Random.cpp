#include "puzzle/Random.h"

uint64_t RandomDrawCount = 0;

namespace {

uint64_t GeneratorState = 0x5A6E746F5A6E746FULL;

uint64_t NextSplitMix64() {
  GeneratorState += 0x9E3779B97F4A7C15ULL;
  uint64_t z = GeneratorState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint32_t Next32() { return static_cast<uint32_t>(NextSplitMix64() >> 32); }

}  // namespace

uint32_t RandomFrom1To(uint32_t n) {
  ++RandomDrawCount;
  // Lemire: the high word of x*n is uniform in 0..n-1 once the few low words
  // below 2^32 mod n are rejected.
  uint64_t product = static_cast<uint64_t>(Next32()) * n;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < n) {
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (low < threshold) {
      product = static_cast<uint64_t>(Next32()) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32) + 1;
}
