// The OpenGL 3.3 core entry points the renderer uses, declared straight from the system's
// headers (libGL exports them all, so no loader is needed).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
