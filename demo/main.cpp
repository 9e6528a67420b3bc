// Program entry: starts the engine, loads the resources the explorer shares, constructs the scene and runs the
// frame loop until the window closes.
#include "engine/lumetra.h"
#include "title.h"

int main() {
    initEngine("Lumetra", 800, 800);
    glDisable(GL_CULL_FACE);   // stays off for the whole run
    loadShader("res/shaders/planet.shader");   // waits in resourceCache for the bodies
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    postProcessing = false;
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
