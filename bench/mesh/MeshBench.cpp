// Figures for the mesh: the build, the spin of every frame and one step of a
// layer turn, and a count of the allocations made after the build.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "mesh/Mesh.h"

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void BM_BuildMesh(benchmark::State& state) {
  for (auto _ : state) {
    BuildMesh();
    benchmark::DoNotOptimize(FaceTriangles[12].back());
  }
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMicrosecond);

void BM_SpinAll(benchmark::State& state) {
  BuildMesh();
  for (auto _ : state) {
    SpinAll(1, 0, 0, 0.01f);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SpinAll);

// One animation step of a face beside the z axis (the seven-pass case), with
// the spin conjugation in force.
void BM_TurnLayerGeometryStep(benchmark::State& state) {
  BuildMesh();
  SpinAll(1, 0, 0, 0.3f);
  for (auto _ : state) {
    TurnLayerGeometry(2, 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TurnLayerGeometryStep);

// The frames of a spinning session with turns of every face: allocations
// counted after the build.
void ReportAllocationsAfterBuild() {
  BuildMesh();
  const long before = Allocations.load();
  for (int face = 1; face <= 12; ++face)
    for (int step = 1; step <= 12; ++step) {
      SpinAll(1, 0, 0, 0.1f);
      TurnLayerGeometry(face, 1);
      if (step == 12) TurnLayerGeometry(face, -12);
    }
  std::printf("figure: mesh: allocations in 144 frames of spin and turns\t%ld\t0\n",
              Allocations.load() - before);
  BuildMesh();
  const long rebuildBefore = Allocations.load();
  BuildMesh();
  std::printf("figure: mesh: allocations of a repeated BuildMesh\t%ld\t\n",
              Allocations.load() - rebuildBefore);
}

}  // namespace

int main(int argc, char** argv) {
  ReportAllocationsAfterBuild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
