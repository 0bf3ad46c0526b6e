// The mesh's shared state: the 12 face lists and the spin applied since the
// build. Construction fills and clears them, the rotations read and update
// them; this file calls nothing.
#include "mesh/Mesh.h"

std::array<std::vector<TMeshTriangle*>, 13> FaceTriangles;
double AppliedSpinX = 0.0;
