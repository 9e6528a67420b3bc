// Three fixed views of the explorer through the real frame loop, every frame lasting exactly 1/60 s: the start view,
// the orbit view of Earth and the top-speed view. Saves them as pictures, compares two sets, or times every draw.
//   explorer_views pictures DIR      start.png, orbit.png and top-speed.png into DIR
//   explorer_views compare DIR DIR   exit status 1 when a pixel differs by more than one step in a channel
//   explorer_views draws             each draw of each view timed on its own (glFinish before and after)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "lumetra.h"
#include "title.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// A scene that draws nothing: the frame loop's own cost.
class EmptyScene : public Envelope {
public:
    void update() override {}
    void lateUpdate() override {}
    void draw() override {}
};

std::vector<unsigned char>* pendingCapture = nullptr;   // the next frame's picture goes here, when set

std::vector<unsigned char> readWindow() {
    std::vector<unsigned char> pixels(static_cast<size_t>(screenWidth) * screenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// One frame of the frame loop. The frame time is fixed after beginFrame has measured it, so that the animations,
// the camera's flight and the simulation reach the same state in every build however fast it draws.
void frame() {
    beginFrame();
    deltaTime = kFrameTime;
    frameRate = 1.0f / kFrameTime;
    renderFrame();
    if (pendingCapture != nullptr) *pendingCapture = readWindow();
    pendingCapture = nullptr;
    endFrame();
}

void frames(int n) {
    for (int i = 0; i < n && windowIsOpen(); ++i) frame();
}

std::vector<unsigned char> captureFrame() {
    std::vector<unsigned char> pixels;
    pendingCapture = &pixels;
    frame();
    return pixels;
}

void startEngine() {
    printMouseEvents = false;
    initEngine("Lumetra", 800, 800);
    glDisable(GL_CULL_FACE);
    loadShader("res/shaders/planet.shader");
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    postProcessing = false;
}

// The explorer is led through its three views; `atView` runs at each with the view's name, while it shows.
template <typename AtView>
void visitViews(AtView atView) {
    Title title;
    currentEnvelope = &title;
    cursorPos = lastCursorPos = vec2(400.0f, 400.0f);
    frames(120);   // the information slide closes and the mode icon settles
    atView("start");

    // Earth lies at the centre of the start view: a click there picks it and the camera flies to it.
    cursorPos = lastCursorPos = vec2(400.0f, 400.0f);
    mousePressed[0] = true;
    frame();
    for (int i = 0; i < 1200 && arriving; ++i) frame();
    if (selectedPlanet < 0 || planets[selectedPlanet].name != "Earth" || arriving) {
        std::cerr << "the click at the centre did not bring the camera to Earth" << std::endl;
        std::exit(2);
    }
    frames(120);   // the panel with Earth's text slides in and out of the way of nothing; the icon settles
    atView("orbit");

    // Top speed: the slider at its maximum, 1,000,000 simulated seconds per second, for two seconds.
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 100, true);
    simulateButton.pressed = true;
    frames(120);
    atView("top-speed");
    currentEnvelope = nullptr;
}

void savePictures(const std::string& dir) {
    startEngine();
    visitViews([&](const std::string& name) {
        const std::vector<unsigned char> pixels = captureFrame();
        stbi_flip_vertically_on_write(1);
        const std::string path = dir + "/" + name + ".png";
        if (stbi_write_png(path.c_str(), screenWidth, screenHeight, 3, pixels.data(), screenWidth * 3) == 0) {
            std::cerr << "cannot write " << path << std::endl;
            std::exit(2);
        }
        std::cout << "wrote " << path << std::endl;
    });
}

// Every pixel of the two pictures of each view within one 8-bit step per channel.
int comparePictures(const std::string& a, const std::string& b) {
    bool same = true;
    for (const char* name : {"start", "orbit", "top-speed"}) {
        int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
        const std::string pa = a + "/" + name + ".png", pb = b + "/" + name + ".png";
        unsigned char* ia = stbi_load(pa.c_str(), &wa, &ha, &n, 3);
        unsigned char* ib = stbi_load(pb.c_str(), &wb, &hb, &n, 3);
        if (ia == nullptr || ib == nullptr || wa != wb || ha != hb) {
            std::cout << name << ": cannot compare " << pa << " with " << pb << std::endl;
            same = false;
        } else {
            int worst = 0;
            long beyond = 0, differing = 0;
            for (long i = 0; i < static_cast<long>(wa) * ha; ++i) {
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(ia[i * 3 + c] - ib[i * 3 + c]));
                worst = std::max(worst, d);
                differing += d > 0;
                beyond += d > 1;
            }
            std::cout << name << ": " << differing << " pixels differ, " << beyond
                      << " by more than one step; largest difference " << worst << std::endl;
            same = same && beyond == 0;
        }
        stbi_image_free(ia);
        stbi_image_free(ib);
    }
    std::cout << (same ? "pictures unchanged" : "PICTURES CHANGED") << std::endl;
    return same ? 0 : 1;
}

// The file a program was loaded from, for the draw labels.
std::string programName(unsigned program) {
    for (const auto& [key, name] : resourceCache) {
        if (name == program && key.rfind("SHADER", 0) == 0) {
            const std::string path = key.substr(6);
            return path.substr(path.find_last_of('/') + 1);
        }
    }
    return "program " + std::to_string(program);
}

// What the draw about to be made draws, read from the draw state: a body's layer or glow, or a control.
std::string describeDraw() {
    if (ui) return "controls, " + programName(currentShader);
    const vec3 at(modelMatrix[3]);
    for (SpaceObject& body : planets) {
        if (at != vec3(body.position)) continue;
        if (currentShader == glowShader) return body.name + " glow";
        const double f = body.easyView ? 30 : 1;
        const float width = glm::length(vec3(modelMatrix[0]));
        for (size_t i = 0; i < body.layers.size(); ++i) {
            Quark& layer = body.layers[i];
            const float expected = layer.scale.x * static_cast<float>(f * body.diameter);
            if (static_cast<unsigned>(layer.getInt(3)) == distanceTexture &&
                std::abs(width - expected) <= 1e-4f * expected) {
                return body.name + " layer " + std::to_string(i + 1) + ", " + programName(currentShader);
            }
        }
        return body.name + ", " + programName(currentShader);
    }
    return "world, " + programName(currentShader);
}

using Clock = std::chrono::steady_clock;
struct TimedDraw {
    std::string what;
    double seconds;
};
std::vector<TimedDraw> timedDraws;   // the draws of the frames timed so far
PFNGLDRAWELEMENTSPROC untimedDrawElements = nullptr;

// Stands in for glDrawElements while draws are timed: the renderer finishes what came before, then this draw alone.
void GLAD_API_PTR timedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::string what = describeDraw();
    glFinish();
    const Clock::time_point start = Clock::now();
    untimedDrawElements(mode, count, type, indices);
    glFinish();
    timedDraws.push_back({what, std::chrono::duration<double>(Clock::now() - start).count()});
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

std::vector<double> frameTimes(int n) {
    std::vector<double> times;
    for (int i = 0; i < n && windowIsOpen(); ++i) {
        glFinish();
        const Clock::time_point start = Clock::now();
        frame();
        glFinish();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return times;
}

// The view's draws, each the median over `n` frames of its time in a frame; in the order the frame draws them.
void reportDraws(const std::string& view, int n) {
    const double whole = median(frameTimes(n));
    untimedDrawElements = glad_glDrawElements;
    glad_glDrawElements = timedDrawElements;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> perFrame;
    for (int i = 0; i < n && windowIsOpen(); ++i) {
        timedDraws.clear();
        frame();
        std::map<std::string, double> sums;
        for (const TimedDraw& d : timedDraws) {
            if (sums.count(d.what) == 0 && perFrame.count(d.what) == 0) order.push_back(d.what);
            sums[d.what] += d.seconds;
        }
        for (const auto& [what, s] : sums) perFrame[what].push_back(s);
    }
    glad_glDrawElements = untimedDrawElements;
    std::cout << "BENCH " << view << " view: frame " << whole * 1000 << " ms (median of " << n
              << "); each draw on its own, median ms per frame:" << std::endl;
    double total = 0;
    for (const std::string& what : order) {
        std::vector<double>& t = perFrame[what];
        t.resize(static_cast<size_t>(n), 0.0);   // a frame that skipped the draw spent nothing on it
        const double m = median(t);
        total += m;
        std::cout << "BENCH   " << std::left << std::setw(44) << what << std::right << std::setw(8) << std::fixed
                  << std::setprecision(3) << m * 1000 << std::defaultfloat << std::setprecision(6) << std::endl;
    }
    std::cout << "BENCH   " << std::left << std::setw(44) << "all draws" << std::right << std::setw(8) << std::fixed
              << std::setprecision(3) << total * 1000 << std::defaultfloat << std::setprecision(6) << std::endl;
}

void timeDraws() {
    const int n = std::max(3, std::atoi(std::getenv("LUMETRA_BENCH_FRAMES") ? std::getenv("LUMETRA_BENCH_FRAMES")
                                                                             : "31"));
    startEngine();
    EmptyScene empty;
    currentEnvelope = &empty;
    frames(10);
    const double nothing = median(frameTimes(n));
    std::cout << "BENCH window drawing nothing: frame " << nothing * 1000 << " ms" << std::endl;
    visitViews([&](const std::string& name) { reportDraws(name, n); });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pictures" && argc == 3) savePictures(argv[2]);
    else if (mode == "compare" && argc == 4) return comparePictures(argv[2], argv[3]);
    else if (mode == "draws" && argc == 2) timeDraws();
    else {
        std::cerr << "usage: explorer_views pictures DIR | compare DIR DIR | draws" << std::endl;
        return 2;
    }
    glfwTerminate();
    return 0;
}
