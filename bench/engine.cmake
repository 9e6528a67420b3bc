# Benchmarks of the engine: glyph padding, font loading, quad and text draws (engine_bench, Google Benchmark), and the
# program's time to its first frame beside a bare window's (engine_startup, bare_window, run by bench/engine-startup.sh).
# All need a display.
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(engine_bench PRIVATE lumetra_engine benchmark::benchmark)
target_compile_options(engine_bench PRIVATE ${LUMETRA_WARNINGS})

add_executable(engine_startup ${CMAKE_CURRENT_LIST_DIR}/engine_startup.cpp)
target_link_libraries(engine_startup PRIVATE lumetra_demo)
target_compile_options(engine_startup PRIVATE ${LUMETRA_WARNINGS})

# The yardstick of bench/engine-startup.sh: the same window, the GL loader, one clear and one swap; no engine.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE glad PkgConfig::GLFW3)
target_compile_options(bare_window PRIVATE ${LUMETRA_WARNINGS})
