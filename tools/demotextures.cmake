# Generator of the explorer's textures (res/textures/Vector Testing/*.png, free move.png, orbit.png).
# Rebuild them with: cmake --build <dir> --target demotextures && <dir>/tools/demotextures res/textures
add_executable(demotextures ${CMAKE_CURRENT_LIST_DIR}/demotextures.cpp)
target_include_directories(demotextures SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(demotextures PRIVATE ${LUMETRA_WARNINGS})
