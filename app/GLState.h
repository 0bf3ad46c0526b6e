// The rendering window's GL set-up, for the window and for offscreen
// drawing: InitGL sets the fixed state (black clear colour, depth test with
// GL_LESS, clear depth 1, smooth shading); ResizeGL sets the viewport and a
// 45-degree projection (near 1, far 100) for a width x height area, with the
// model-view matrix reset. Both need a current GL context.
#pragma once

void InitGL();
void ResizeGL(int width, int height);
