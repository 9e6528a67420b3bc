// Start-up and frame-rate measurement of the program: main's exact start-up, then the frame loop for a while.
// Prints the time from process launch to the first swapped frame and the frames per second that follow.
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "lumetra.h"
#include "title.h"

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

int main() {
    // The launching script passes its own clock reading, so the figure includes loading the executable.
    const char* launch = std::getenv("LUMETRA_LAUNCH_TIME");
    const double launched = launch != nullptr ? std::atof(launch) : nowSeconds();
    const double seconds = std::getenv("LUMETRA_BENCH_SECONDS") ? std::atof(std::getenv("LUMETRA_BENCH_SECONDS")) : 5.0;

    const double beforeInit = nowSeconds();
    initEngine("Lumetra", 800, 800);
    const double afterInit = nowSeconds();
    glDisable(GL_CULL_FACE);
    loadShader("res/shaders/planet.shader");
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    const double beforeFont = nowSeconds();
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    const double afterFont = nowSeconds();
    postProcessing = false;
    Title title;
    const double afterScene = nowSeconds();
    currentEnvelope = &title;

    beginFrame();
    renderFrame();
    endFrame();   // the first swap
    glFinish();
    const double firstFrame = nowSeconds();

    int frames = 0;
    while (windowIsOpen() && nowSeconds() - firstFrame < seconds) {
        beginFrame();
        renderFrame();
        endFrame();
        ++frames;
    }
    const double elapsed = nowSeconds() - firstFrame;
    long texels = 0;
    for (const auto& [name, glyphs] : fonts) {
        for (const auto& [c, g] : glyphs) texels += static_cast<long>(g.size.x - 2) * (g.size.y - 2);
    }
    std::cout << "BENCH launch to first swapped frame: " << (firstFrame - launched) * 1000.0 << " ms\n"
              << "BENCH   launch to main: " << (beforeInit - launched) * 1000.0 << " ms\n"
              << "BENCH   initEngine: " << (afterInit - beforeInit) * 1000.0 << " ms\n"
              << "BENCH   loadFont arial 48 (glyph padding): " << (afterFont - beforeFont) * 1000.0 << " ms\n"
              << "BENCH   scene construction (all fonts it loads included): " << (afterScene - afterFont) * 1000.0
              << " ms\n"
              << "BENCH   first frame, to its swap: " << (firstFrame - afterScene) * 1000.0 << " ms\n"
              << "BENCH glyph texels padded, all fonts: " << texels << "\n"
              << "BENCH frames per second over " << elapsed << " s: " << frames / elapsed << std::endl;
    glfwTerminate();
    return 0;
}
