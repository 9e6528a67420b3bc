// Benchmarks of the mesh files without GL: converting OBJ models of 70,000 and 140,000 faces to ".qrk" (linear in the
// face count thanks to the hashed corner merge), and reading the ".qrk" result next to reading the OBJ.
#include <benchmark/benchmark.h>

#include "meshbench.h"
#include "meshfile.h"

// The whole of Quark::convertObj: read, merge, one console line per index, write the file.
static void BM_ConvertObj(benchmark::State& state) {
    const std::string obj = modelPath(int(state.range(0)));
    QuietOutput quiet;
    for (auto _ : state)
        convertObjFile(obj);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["faces"] = double(state.range(0));
}
BENCHMARK(BM_ConvertObj)->Arg(70000)->Arg(140000)->Unit(benchmark::kMillisecond);

// Reading and merging alone, the part whose cost grew with faces times vertices before the hash index.
static void BM_ReadObj(benchmark::State& state) {
    const std::string obj = modelPath(int(state.range(0)));
    QuietOutput quiet;
    for (auto _ : state) {
        ObjMesh mesh;
        benchmark::DoNotOptimize(readObjFile(obj, mesh));
        state.counters["vertices"] = double(mesh.vertexCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadObj)->Arg(70000)->Arg(140000)->Unit(benchmark::kMillisecond);

// Reading the converted file: no text, no merge.
static void BM_ReadQrk(benchmark::State& state) {
    const std::string obj = modelPath(int(state.range(0)));
    {
        QuietOutput quiet;
        convertObjFile(obj);
    }
    const std::string qrk = qrkPath(obj);
    for (auto _ : state) {
        QrkFile file;
        benchmark::DoNotOptimize(readQrkFile(qrk, file));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadQrk)->Arg(70000)->Arg(140000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
