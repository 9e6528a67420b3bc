// Program entry: starts the engine, loads the resources the explorer shares, constructs the scene and runs the
// frame loop until the window closes.
#include "engine/lumetra.h"
#include "explorerstart.h"
#include "title.h"

int main() {
    startExplorerEngine();
    Title title;
    currentEnvelope = &title;
    while (windowIsOpen()) {
        beginFrame();
        renderFrame();
        endFrame();
    }
    glfwTerminate();
    return 0;
}
