# Tests of the mesh files: the GL-free reader, merger and ".qrk" layout, then (with the quark library) the upload.
lumetra_add_test(NAME meshfile_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshfile_test.cpp LIBS lumetra_meshfile)
# The writes under the system's protections of shared folders set a setting of the whole machine: they run alone.
set_tests_properties(meshfile_test PROPERTIES ENVIRONMENT "GTEST_FILTER=-ProtectedFileWriteTest.*")
add_test(NAME meshfile_protected_test COMMAND meshfile_test --gtest_filter=ProtectedFileWriteTest.*
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(meshfile_protected_test PROPERTIES RUN_SERIAL TRUE)
if(TARGET lumetra_quarks)
  lumetra_add_test(NAME quarkmesh_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quarkmesh_test.cpp LIBS lumetra_quarks GL)
endif()
