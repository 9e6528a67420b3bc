# Post-processing and Image tests: both open a window and read pixels back.
lumetra_add_test(NAME postprocessing_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/postprocessing_test.cpp
  LIBS lumetra_engine GL)
lumetra_add_test(NAME image_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp LIBS lumetra_engine GL)
