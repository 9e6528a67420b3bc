# Benchmarks of the engine: glyph padding, font loading, quad and text draws (engine_bench, Google Benchmark), and the
# program's time to its first frame and its frame rate (engine_startup, run by bench/engine-startup.sh). Need a display.
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(engine_bench PRIVATE lumetra_engine benchmark::benchmark)
target_compile_options(engine_bench PRIVATE ${LUMETRA_WARNINGS})

add_executable(engine_startup ${CMAKE_CURRENT_LIST_DIR}/engine_startup.cpp)
target_link_libraries(engine_startup PRIVATE lumetra_demo)
target_compile_options(engine_startup PRIVATE ${LUMETRA_WARNINGS})
