# Fuzz targets of the mesh files: the OBJ reader with its corner merge, and the ".qrk" decoder.
lumetra_add_fuzzer(fuzz_obj ${CMAKE_CURRENT_LIST_DIR}/fuzz_obj.cpp lumetra_meshfile)
lumetra_add_fuzzer(fuzz_qrk ${CMAKE_CURRENT_LIST_DIR}/fuzz_qrk.cpp lumetra_meshfile)
