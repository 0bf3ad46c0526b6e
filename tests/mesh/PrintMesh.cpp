// Prints every entry of the 12 face lists as the bits of its twelve singles,
// one line an entry: after the build, then after the program has spun the
// puzzle and turned two faces while it spun. Two builds of the mesh code
// (optimised or not, Linux or Windows) hold the same mesh when they print
// the same text.
//   print_mesh [file]   (stdout without a file)
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "mesh/Mesh.h"

namespace {

void PrintSingle(std::FILE* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::fprintf(out, " %08" PRIx32, bits);
}

void PrintVertex(std::FILE* out, const TVertex& v) {
  PrintSingle(out, v.X);
  PrintSingle(out, v.Y);
  PrintSingle(out, v.Z);
}

void PrintLists(std::FILE* out, const char* stage) {
  for (int face = 1; face <= 12; ++face)
    for (std::size_t entry = 0; entry < FaceTriangles[face].size(); ++entry) {
      const TMeshTriangle& t = *FaceTriangles[face][entry];
      std::fprintf(out, "%s %2d %2zu", stage, face, entry);
      PrintVertex(out, t.V1);
      PrintVertex(out, t.V2);
      PrintVertex(out, t.V3);
      PrintSingle(out, t.HomeColour.R);
      PrintSingle(out, t.HomeColour.G);
      PrintSingle(out, t.HomeColour.B);
      std::fprintf(out, "\n");
    }
}

// A fifth-turn of face as the animation runs it, one spin step a frame.
void TurnWhileSpinning(int face, float spin) {
  for (int frame = 0; frame < 12; ++frame) {
    SpinAll(1, 0, 0, spin);
    TurnLayerGeometry(face, 1.0f);
  }
  TurnLayerGeometry(face, -12.0f);
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* out = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
  if (!out) return 1;
  BuildMesh();
  PrintLists(out, "built");
  for (int frame = 0; frame < 25; ++frame) SpinAll(1, 0, 0, 0.1f);
  TurnWhileSpinning(2, 0.1f);
  TurnWhileSpinning(9, 0.3f);
  PrintLists(out, "moved");
  return std::fclose(out) == 0 ? 0 : 1;
}
