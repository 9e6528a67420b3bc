# The explorer's three fixed views (explorer_views, run by bench/explorer-views.sh): pictures of them, their
# comparison between two builds, and the time of each draw. Needs a display.
add_executable(explorer_views ${CMAKE_CURRENT_LIST_DIR}/explorer_views.cpp)
target_link_libraries(explorer_views PRIVATE lumetra_demo)
target_compile_options(explorer_views PRIVATE ${LUMETRA_WARNINGS})
