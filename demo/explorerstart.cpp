// Explorer start-up: engine start and the shared resources, in the order the program needs them.
// Called once per process, before the scene is constructed.
#include "explorerstart.h"

#include "engine/lumetra.h"

void startExplorerEngine() {
    initEngine("Lumetra", 800, 800);
    glDisable(GL_CULL_FACE);   // stays off for the whole run
    loadShader("res/shaders/planet.shader");   // waits in resourceCache for the bodies
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    postProcessing = false;
}
