// The browser build's files and the end of its platform: the page writes
// data/ into the root of the program's in-memory file system before it starts
// the demo, so the paths resolve from where the program starts.
#include "draw/draw.h"
#include "draw/platform.h"

bool ChangeToExecutableDirectory() { return true; }

void ShutdownPlatform() { CloseGraphics(); }
