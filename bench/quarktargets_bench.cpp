// Memory of the elements that render into targets of their own, over 2,000 renderings each: a 400-px paragraph at
// size 24 whose text changes before every draw, and a page whose content size alternates between 400 and 401 px.
// Counters: GL textures and framebuffers left alive, and the growth of the resident set, both after the run.
// Run under a virtual display from the repository root (xvfb-run build-bench/bench/quarktargets_bench).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "lumetra.h"
#include "pagequark.h"
#include "paragraphquark.h"

namespace {

// Resident set of the process in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Live GL names of one kind: every name from 1 up to a freshly generated one that the GL still knows.
struct LiveNames {
    int textures = 0;
    int framebuffers = 0;
};
LiveNames liveNames() {
    GLuint probe[2] = {0, 0};
    glGenTextures(1, &probe[0]);
    glGenFramebuffers(1, &probe[1]);
    LiveNames live;
    for (GLuint n = 1; n < probe[0]; ++n) live.textures += glIsTexture(n) ? 1 : 0;
    for (GLuint n = 1; n < probe[1]; ++n) live.framebuffers += glIsFramebuffer(n) ? 1 : 0;
    glDeleteTextures(1, &probe[0]);
    glDeleteFramebuffers(1, &probe[1]);
    return live;
}

// Runs `frame` once before the count (the element's first rendering, the driver's first use of its programs),
// then once per iteration, and reports what the iterations left behind.
template <typename Frame>
void measure(benchmark::State& state, Frame frame) {
    frame(0);
    glFinish();
    const LiveNames before = liveNames();
    const double rss = residentBytes();
    int i = 1;
    for (auto _ : state) {
        frame(i++);
        glFinish();
    }
    const LiveNames after = liveNames();
    state.counters["textures_left"] = after.textures - before.textures;
    state.counters["framebuffers_left"] = after.framebuffers - before.framebuffers;
    state.counters["rss_growth_MB"] = (residentBytes() - rss) / (1024.0 * 1024.0);
}

void BM_ParagraphRenderedAgain(benchmark::State& state) {
    ParagraphQuark paragraph(vec3(10.0f, 10.0f, 0.0f), "", 400, 24, 0, "arial");
    measure(state, [&](int i) {
        paragraph.setString(0, "Frame " + std::to_string(i) + " of the counter that changes every frame");
        paragraph.draw();
    });
}
BENCHMARK(BM_ParagraphRenderedAgain)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PageContentSizeChanges(benchmark::State& state) {
    PageQuark page(vec3(10.0f, 10.0f, 0.0f), vec3(400.0f, 400.0f, 0.0f), vec3(400.0f, 400.0f, 0.0f));
    Quark child(vec3(100.0f, 100.0f, 0.0f), 0.0f, vec3(50.0f, 50.0f, 0.0f), vec3(0.0f));
    child.setBool(0, true);
    page.addQuark("child", &child);
    measure(state, [&](int i) {
        page.contentSize = vec2(400.0f + static_cast<float>(i % 2));
        page.draw();
    });
}
BENCHMARK(BM_PageContentSizeChanges)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    initEngine("Lumetra target benchmarks", 800, 800);
    glDisable(GL_CULL_FACE);
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
