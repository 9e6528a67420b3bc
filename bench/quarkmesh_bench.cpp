// Benchmarks of Quark::loadObj against Quark::loadQrk of the converted file, uploads included, on a live GL context
// (run under a virtual display). Each iteration's GL objects are deleted so that memory stays flat.
#include <benchmark/benchmark.h>

#include "lumetra.h"
#include "meshbench.h"
#include "meshfile.h"
#include "quark.h"

namespace {

// Deletes the vertex array a load made and the two buffers bound in it.
void deleteMesh(GLuint vao) {
    glBindVertexArray(vao);
    GLint indexBuffer = 0, vertexBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vertexBuffer);
    glBindVertexArray(0);
    const GLuint buffers[2] = {GLuint(indexBuffer), GLuint(vertexBuffer)};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
}

void loadMesh(benchmark::State& state, bool binary) {
    const std::string obj = modelPath(int(state.range(0)));
    QuietOutput quiet;
    Quark quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
    convertObjFile(obj);
    const std::string qrk = qrkPath(obj);
    for (auto _ : state) {
        if (binary)
            quark.loadQrk(qrk);
        else
            quark.loadObj(obj);
        glFinish();
        state.PauseTiming();
        deleteMesh(GLuint(quark.getInt(4)));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

static void BM_QuarkLoadObj(benchmark::State& state) { loadMesh(state, false); }
static void BM_QuarkLoadQrk(benchmark::State& state) { loadMesh(state, true); }
BENCHMARK(BM_QuarkLoadObj)->Arg(70000)->Arg(140000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarkLoadQrk)->Arg(70000)->Arg(140000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    initEngine("Lumetra mesh benchmarks", 64, 64);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
