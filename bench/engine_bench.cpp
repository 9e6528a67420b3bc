// Benchmarks of the engine's start-up work and draw calls under a GL context: padding one glyph, loading a whole
// font, one quad draw and one text draw. Run under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <string>

#include "lumetra.h"

namespace {

void startOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    initEngine("Lumetra", 800, 800);
    glDisable(GL_CULL_FACE);
}

// A glyph-sized red coverage texture, as FreeType gives for a capital at 48 pixels.
GLuint glyphLike(int width, int height) {
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 200);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    return tex;
}

void BM_PadGlyph(benchmark::State& state) {
    startOnce();
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const GLuint source = glyphLike(w, h);
    for (auto _ : state) {
        GLuint padded = padTexture(source, 1, 1);
        glFinish();
        benchmark::DoNotOptimize(padded);
        state.PauseTiming();
        glDeleteTextures(1, &padded);
        state.ResumeTiming();
    }
    state.counters["texels"] = w * h;
}
BENCHMARK(BM_PadGlyph)->Args({28, 33})->Args({7, 9})->Unit(benchmark::kMicrosecond);

// The whole of loadFont at the two sizes the program uses; each iteration loads under a new name.
void BM_LoadFont(benchmark::State& state) {
    startOnce();
    const unsigned size = static_cast<unsigned>(state.range(0));
    int run = 0;
    long texels = 0;
    for (auto _ : state) {
        const std::string name = "bench" + std::to_string(size) + "_" + std::to_string(run++);
        std::streambuf* saved = std::cout.rdbuf(nullptr);
        loadFont("res/fonts/Arial.ttf", name, size, 255);
        std::cout.rdbuf(saved);
        glFinish();
        state.PauseTiming();
        texels = 0;
        for (const auto& [c, g] : fonts[name]) texels += static_cast<long>(g.size.x - 2) * (g.size.y - 2);
        state.ResumeTiming();
    }
    state.counters["texels"] = static_cast<double>(texels);
}
BENCHMARK(BM_LoadFont)->Arg(48)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DrawQuad(benchmark::State& state) {
    startOnce();
    resetDrawState();
    ui = true;
    modelMatrix = rectTransform(100, 100, 200, 100, vec3(0.0f), mat4(1.0f));
    for (auto _ : state) draw(0, vec4(1, 0, 0, 1), 0.0f, 0);
    glFinish();
}
BENCHMARK(BM_DrawQuad)->Unit(benchmark::kMicrosecond);

void BM_DrawText(benchmark::State& state) {
    startOnce();
    if (fonts.count("arial") == 0) {
        std::streambuf* saved = std::cout.rdbuf(nullptr);
        loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
        std::cout.rdbuf(saved);
    }
    resetDrawState();
    ui = true;
    drawMode = 1;
    modelMatrix = rectTransform(0, 0, 400, 60, vec3(0.0f), mat4(1.0f));
    const std::string text = "Simulation speed: 1 day per second";
    for (auto _ : state) drawText(text, "arial", 0, vec4(1), 0.0f, 0, 0.0f, 0.0f);
    glFinish();
    state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DrawText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
