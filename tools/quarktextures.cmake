# Generator of the quark elements' textures (res/textures/TindrelButton.png, TindrelRect.png, circleDist.png).
# Rebuild them with: cmake --build <dir> --target quarktextures && <dir>/tools/quarktextures res/textures
add_executable(quarktextures ${CMAKE_CURRENT_LIST_DIR}/quarktextures.cpp)
target_include_directories(quarktextures SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(quarktextures PRIVATE ${LUMETRA_WARNINGS})
