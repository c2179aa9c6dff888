// A scene that calls OpenGL itself: must not build.
#include <GL/gl.h>

void DrawBehindTheLayersBack() { glFinish(); }
