# Run by CPack before the package of a build for another processor is made
# (CPACK_PROJECT_CONFIG_FILE): the program's dependencies as dpkg-shlibdeps
# finds them in the cross compiler's libraries. Those libraries' packages
# name their architecture (libc6:arm64); the package, of that architecture
# itself, names them as its own (libc6).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(scratch ${CPACK_TOPLEVEL_DIRECTORY}/rurovi-dependencies)
file(MAKE_DIRECTORY ${scratch}/debian)
file(WRITE ${scratch}/debian/control
     "Source: rurovi\n\nPackage: rurovi\nArchitecture: ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}\n")
set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
execute_process(
  COMMAND dpkg-shlibdeps -l${CPACK_RUROVI_CROSS_LIBRARIES} -O ${CPACK_RUROVI_PROGRAM}
  WORKING_DIRECTORY ${scratch}
  OUTPUT_VARIABLE found
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${scratch})
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${CPACK_RUROVI_PROGRAM}: ${errors}")
endif()
string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
