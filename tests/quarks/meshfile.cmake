# Tests of the mesh files: the GL-free reader, merger and ".qrk" layout, then (with the quark library) the upload.
lumetra_add_test(NAME meshfile_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/meshfile_test.cpp LIBS lumetra_meshfile)
if(TARGET lumetra_quarks)
  lumetra_add_test(NAME quarkmesh_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/quarkmesh_test.cpp LIBS lumetra_quarks GL)
endif()
