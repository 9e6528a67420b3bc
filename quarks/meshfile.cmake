# Mesh-file parsing without GL (OBJ text, the ".qrk" layout, the binary file helpers): tests and fuzzers link it alone.
# It takes only the engine's header-only console helper (logline.h), none of the engine's GL code.
add_library(lumetra_meshfile STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fileio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meshfile.cpp)
target_include_directories(lumetra_meshfile PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(lumetra_meshfile PRIVATE ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(lumetra_meshfile PRIVATE ${LUMETRA_WARNINGS})
if(LUMETRA_FUZZ)
  # Coverage for the fuzz targets that link this library: without it libFuzzer sees only the target's own code.
  target_compile_options(lumetra_meshfile PRIVATE -fsanitize=fuzzer-no-link)
endif()
