# The installed documentation and the Debian package that CPack builds
# (`cpack -G DEB` in the build folder).

# The machine-readable copyright file, made from the licence.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n" copyright_line "${license}")
set(RUROVI_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${license}" "${copyright_line}" copyright_at)
string(LENGTH "${copyright_line}" copyright_length)
math(EXPR terms_at "${copyright_at} + ${copyright_length}")
string(SUBSTRING "${license}" ${terms_at} -1 license_terms)
string(STRIP "${license_terms}" license_terms)
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms "${license_terms}")
set(RUROVI_LICENSE_TEXT " ${license_terms}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

# The manual page and the changelog are installed compressed, as Debian's
# policy wants them.
set(man_page ${PROJECT_BINARY_DIR}/rurovi.1)
add_custom_command(
  OUTPUT ${man_page}.gz
  COMMAND gzip -9 -n -k -f ${man_page}
  DEPENDS ${man_page}
  VERBATIM)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog
  COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(rurovi_docs ALL DEPENDS ${man_page}.gz ${PROJECT_BINARY_DIR}/changelog.gz)

install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A packager names themselves here; the default names the project.
set(RUROVI_PACKAGE_MAINTAINER "rurovi developers <rurovi@rurovi.invalid>"
    CACHE STRING "The Debian package's maintainer, as: Name <address>")

set(CPACK_PACKAGE_NAME rurovi)
set(CPACK_PACKAGE_CONTACT "${RUROVI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RUROVI_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "winding data for air-core coils")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY rurovi)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The dependencies are those of the binary itself, with their versions.
if(CMAKE_CROSSCOMPILING)
  # For another processor (the aarch64 and riscv64 toolchains name its
  # Debian architecture), from the cross compiler's libraries.
  if(NOT RUROVI_DEBIAN_ARCHITECTURE)
    message(FATAL_ERROR "the toolchain file names no RUROVI_DEBIAN_ARCHITECTURE for the package")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${RUROVI_DEBIAN_ARCHITECTURE})
  set(CPACK_RUROVI_PROGRAM ${PROJECT_BINARY_DIR}/rurovi)
  set(CPACK_RUROVI_CROSS_LIBRARIES ${CMAKE_FIND_ROOT_PATH}/lib)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cross_dependencies.cmake)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The packaged binary is stripped as dh_strip strips it, without the
# .comment and .note sections that only name the compiler.
set(CPACK_RUROVI_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip_binary.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
