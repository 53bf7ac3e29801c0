# Run by CPack after it has made the Windows zip: writes the archive again
# with its entries in a fixed order, the read-me for Windows first, since
# CPack adds the files in the order the file system lists them.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- README.txt rurovi.exe rurovi.txt LICENSE.txt
    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the entries of ${zip} could not be put in order")
  endif()
endforeach()
