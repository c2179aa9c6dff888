// The browser build's files: the page writes data/ into the root of the
// program's in-memory file system before it starts the demo, so the paths
// resolve from where the program starts.
#include "platform/platform.h"

bool ChangeToExecutableDirectory() { return true; }
