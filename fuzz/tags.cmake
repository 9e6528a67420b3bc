# Fuzz target of the tag data model: arbitrary bytes to the compound reader and to each kind, arbitrary text to fromHex.
lumetra_add_fuzzer(fuzz_tags ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_tags.cpp lumetra_tags)
