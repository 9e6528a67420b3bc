# Fuzz target of the tag data model: arbitrary bytes to the compound reader and to each kind, arbitrary text to fromHex.
# The library gets the fuzzer's coverage instrumentation too, so that the fuzzer sees inside the reader.
lumetra_add_fuzzer(fuzz_tags ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_tags.cpp lumetra_tags)
target_compile_options(lumetra_tags PRIVATE -fsanitize=fuzzer-no-link)
