// Engine core: start-up, the three phases of a frame and the whole-draw-state reset.
// main calls initEngine once, then beginFrame, renderFrame and endFrame per frame while the window is open.
#include "lumetra.h"

#include <cstdlib>

#include "envelope.h"

Envelope* currentEnvelope = nullptr;   // the active scene, set once by main
bool engineInitialized = false;        // set as the last step of initEngine

void initEngine(std::string title, int width, int height) {
    if (createWindow(title, width, height) != 0) std::exit(-1);   // the line and the pause came from createWindow
    checkGlErrors(__FILE__, __LINE__);
    initPostProcessing();
    checkGlErrors(__FILE__, __LINE__);
    initDrawResources();
    checkGlErrors(__FILE__, __LINE__);
    initFreeType();
    checkGlErrors(__FILE__, __LINE__);
    resetDrawState();
    checkGlErrors(__FILE__, __LINE__);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_MULTISAMPLE);
    checkGlErrors(__FILE__, __LINE__);
    engineInitialized = true;
}

bool isEngineInitialized() { return engineInitialized; }

void resetDrawState() {
    resetModes();
    restoreDrawDefaults();
    resetFontState();
}

void beginFrame() {
    runKeyHoldActions();
    updateFrameTime();
    if (postProcessing) bindSceneFramebuffer();
}

void renderFrame() {
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0.0f, 0.0f, 0.01f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    if (currentEnvelope != nullptr) {
        currentEnvelope->update();
        currentEnvelope->lateUpdate();
    }
    glDisable(GL_DEPTH_TEST);
    if (currentEnvelope != nullptr) currentEnvelope->draw();
}

void endFrame() {
    presentFrame();
    resetDrawState();
    if (postProcessing) applyPostProcessing();
}
