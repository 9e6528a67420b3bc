# Puts the font where the program opens it: Liberation Sans Regular (SIL OFL) from Debian's fonts-liberation2,
# metric-compatible with Arial, copied into res/fonts/ so that the program finds it relative to the source folder.
set(LUMETRA_FONT_SOURCE /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
set(LUMETRA_FONT_TARGET ${CMAKE_SOURCE_DIR}/res/fonts/Arial.ttf)
if(NOT EXISTS ${LUMETRA_FONT_SOURCE})
  message(FATAL_ERROR "${LUMETRA_FONT_SOURCE} is missing: install fonts-liberation2")
endif()
configure_file(${LUMETRA_FONT_SOURCE} ${LUMETRA_FONT_TARGET} COPYONLY)
