# Benchmark of the tag data model: reading a tag file of tens of megabytes built from copies of real tag content.
# Reports MB/s and the peak memory of one read; needs the shared test data.
add_executable(bench_tags ${CMAKE_CURRENT_SOURCE_DIR}/bench_tags.cpp)
target_compile_options(bench_tags PRIVATE ${LUMETRA_WARNINGS})
target_link_libraries(bench_tags PRIVATE lumetra_tags benchmark::benchmark)
target_compile_definitions(bench_tags PRIVATE LUMETRA_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata")
