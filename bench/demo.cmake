# Frame rate of the explorer through the real frame loop (explorer_frames, run by bench/explorer-frames.sh): the
# window drawing nothing, the explorer at rest, and the simulation at top speed over a long run. Needs a display.
add_executable(explorer_frames ${CMAKE_CURRENT_LIST_DIR}/explorer_frames.cpp)
target_link_libraries(explorer_frames PRIVATE lumetra_demo)
target_compile_options(explorer_frames PRIVATE ${LUMETRA_WARNINGS})

# Periods of Earth and the Moon and the Moon's range at fixed simulated seconds per frame (explorer_orbits, run under
# xvfb-run; LUMETRA_ORBIT_STEPS and LUMETRA_ORBIT_DAYS choose the settings and the span).
add_executable(explorer_orbits ${CMAKE_CURRENT_LIST_DIR}/explorer_orbits.cpp)
target_link_libraries(explorer_orbits PRIVATE lumetra_demo)
# The turn counter it shares with the simulation tests.
target_include_directories(explorer_orbits PRIVATE ${CMAKE_SOURCE_DIR}/tests/demo)
target_compile_options(explorer_orbits PRIVATE ${LUMETRA_WARNINGS})
