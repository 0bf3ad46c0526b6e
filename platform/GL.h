// OpenGL 1.1 and GLU. On Windows the GL headers need <windows.h> first.
#pragma once

#ifdef _WIN32
#include "platform/Win32.h"
#endif
#include <GL/gl.h>
#include <GL/glu.h>
