// Frame-rate measurement of the explorer through the real frame loop: the window drawing nothing, the explorer at
// rest, then the simulation at top speed around Earth for a long run, comparing its first and its last minute's median frame time.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "lumetra.h"
#include "explorerstart.h"
#include "title.h"

namespace {

// A scene that draws nothing: the frame loop's own cost.
class EmptyScene : public Envelope {
public:
    void update() override {}
    void lateUpdate() override {}
    void draw() override {}
};

// The explorer with the time of each update recorded: the simulation, the sort and the picking, without drawing.
class TimedScene : public Envelope {
public:
    explicit TimedScene(Title& title) : title(title) {}
    void update() override {
        const double start = glfwGetTime();
        title.update();
        updateTimes.push_back(glfwGetTime() - start);
    }
    void lateUpdate() override { title.lateUpdate(); }
    void draw() override { title.draw(); }

    Title& title;
    std::vector<double> updateTimes;   // seconds per update since the last take()
    std::vector<double> take() {
        std::vector<double> t;
        t.swap(updateTimes);
        return t;
    }
};

double setting(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atof(v) : fallback;
}

// Frame times of the frame loop over `seconds`, each from one beginFrame to the next.
std::vector<double> runFrames(double seconds) {
    std::vector<double> times;
    const double start = glfwGetTime();
    double last = start;
    while (windowIsOpen() && last - start < seconds) {
        beginFrame();
        renderFrame();
        endFrame();
        const double now = glfwGetTime();
        times.push_back(now - last);
        last = now;
    }
    return times;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double framesPerSecond(const std::vector<double>& times) {
    double total = 0;
    for (double t : times) total += t;
    return total > 0 ? times.size() / total : 0;
}

void report(const std::string& what, const std::vector<double>& times) {
    std::cout << "BENCH " << what << ": " << framesPerSecond(times) << " frames per second, median frame "
              << median(times) * 1000 << " ms over " << times.size() << " frames" << std::endl;
}

// With LUMETRA_BENCH_SHOTS set to a folder, one more frame is drawn and saved there as <name>.png, so that what a
// phase measured can be looked at.
void screenshot(const std::string& name) {
    const char* dir = std::getenv("LUMETRA_BENCH_SHOTS");
    if (dir == nullptr) return;
    beginFrame();
    renderFrame();
    std::vector<unsigned char> pixels(static_cast<size_t>(screenWidth) * screenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), screenWidth, screenHeight, 3, pixels.data(),
                   screenWidth * 3);
    endFrame();
}

size_t trailParticles() {
    size_t n = 0;
    for (const SpaceObject& b : planets) n += b.trail.instances.size();
    return n;
}

}  // namespace

int main() {
    const double restSeconds = setting("LUMETRA_BENCH_REST_SECONDS", 20);
    const double topMinutes = setting("LUMETRA_BENCH_TOP_MINUTES", 11);

    printMouseEvents = false;
    startExplorerEngine();

    EmptyScene empty;
    currentEnvelope = &empty;
    runFrames(1);
    const std::vector<double> nothing = runFrames(restSeconds);
    report("window drawing nothing", nothing);

    Title title;
    TimedScene timed(title);
    currentEnvelope = &timed;
    runFrames(2);   // the information slide closes
    const std::vector<double> rest = runFrames(restSeconds);
    report("explorer at rest (start view)", rest);
    std::cout << "BENCH   at rest / drawing nothing: " << framesPerSecond(rest) / framesPerSecond(nothing)
              << " of the frame rate" << std::endl;
    screenshot("rest");

    // Earth picked with a click at the centre; once the camera has arrived it orbits Earth and follows it, so that
    // the picture stays the same while the bodies move on. Then top speed: the slider at its maximum, 1,000,000
    // simulated seconds per second.
    cursorPos = lastCursorPos = vec2(400, 400);
    mousePressed[0] = true;
    runFrames(3);
    std::cout << "BENCH orbiting " << (selectedPlanet >= 0 && !arriving ? planets[selectedPlanet].name : "nothing")
              << std::endl;
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 100, true);
    simulateButton.pressed = true;
    timed.take();
    const std::vector<double> first = runFrames(setting("LUMETRA_BENCH_MINUTE_SECONDS", 60));
    report("explorer at top speed, first minute", first);
    std::cout << "BENCH   its median update " << median(timed.take()) * 1000 << " ms" << std::endl;
    screenshot("top-speed");
    for (int minute = 1; minute + 1 < topMinutes && windowIsOpen(); ++minute) {
        const std::vector<double> times = runFrames(setting("LUMETRA_BENCH_MINUTE_SECONDS", 60));
        std::cout << "BENCH   minute " << minute + 1 << ": median frame " << median(times) * 1000
                  << " ms, median update " << median(timed.take()) * 1000 << " ms, " << trailParticles()
                  << " trail particles" << std::endl;
    }
    const std::vector<double> last = runFrames(setting("LUMETRA_BENCH_MINUTE_SECONDS", 60));
    screenshot("top-speed-end");
    report("explorer at top speed, minute " + std::to_string(static_cast<int>(topMinutes)), last);
    std::cout << "BENCH   its median update " << median(timed.take()) * 1000 << " ms" << std::endl;
    std::cout << "BENCH trail particles in all: " << trailParticles() << std::endl;
    glfwTerminate();
    return 0;
}
