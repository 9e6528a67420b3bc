# Post-processing and Image tests: both open a window and read pixels back.
lumetra_add_test(NAME engine_postprocessing_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/postprocessing_test.cpp
  LIBS lumetra_testsupport GL)
lumetra_add_test(NAME engine_image_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp LIBS lumetra_testsupport GL)
