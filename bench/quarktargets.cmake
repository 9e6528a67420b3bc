# Memory of the elements that draw into a texture of their own: a paragraph rendered again and again, a page whose
# content size keeps changing (quarktargets_bench, Google Benchmark; needs a display).
if(TARGET lumetra_quarks)
  add_executable(quarktargets_bench ${CMAKE_CURRENT_LIST_DIR}/quarktargets_bench.cpp)
  target_link_libraries(quarktargets_bench PRIVATE lumetra_quarks benchmark::benchmark)
  target_compile_options(quarktargets_bench PRIVATE ${LUMETRA_WARNINGS})
endif()
