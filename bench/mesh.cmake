# Benchmarks of the mesh files: conversion of generated 70,000- and 140,000-face models, and loading the ".qrk"
# result next to loading the OBJ, both without GL (mesh_bench) and through the quark's upload (quarkmesh_bench).
add_executable(mesh_bench ${CMAKE_CURRENT_LIST_DIR}/mesh_bench.cpp)
target_link_libraries(mesh_bench PRIVATE lumetra_meshfile benchmark::benchmark)
target_compile_options(mesh_bench PRIVATE ${LUMETRA_WARNINGS})
if(TARGET lumetra_quarks)
  add_executable(quarkmesh_bench ${CMAKE_CURRENT_LIST_DIR}/quarkmesh_bench.cpp)
  target_link_libraries(quarkmesh_bench PRIVATE lumetra_quarks benchmark::benchmark)
  target_compile_options(quarkmesh_bench PRIVATE ${LUMETRA_WARNINGS})
endif()
