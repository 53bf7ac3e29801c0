# The Windows program's archive that CPack builds (`cpack -G ZIP` in the
# build folder): rurovi-<version>-win64.zip with, at the archive's top and in
# this order, README.txt (the first steps for a Windows user), rurovi.exe,
# the manual as plain text (rurovi.txt) and the licence (LICENSE.txt), every
# text with CR LF line ends.

# The manual page, formatted as plain text: no bold or underline made of
# overstruck characters, which a Windows editor would show as they are.
find_program(RUROVI_GROFF groff REQUIRED)
set(manual_lf ${PROJECT_BINARY_DIR}/rurovi-lf.txt)
set(manual_text ${PROJECT_BINARY_DIR}/rurovi.txt)
add_custom_command(
  OUTPUT ${manual_text}
  COMMAND ${RUROVI_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_BINARY_DIR}/rurovi.1 > ${manual_lf}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${manual_lf} -DOUTPUT=${manual_text} -P
          ${PROJECT_SOURCE_DIR}/packaging/crlf_text.cmake
  DEPENDS ${PROJECT_BINARY_DIR}/rurovi.1 ${PROJECT_SOURCE_DIR}/packaging/crlf_text.cmake
  VERBATIM)
add_custom_target(rurovi_manual_text ALL DEPENDS ${manual_text})
configure_file(packaging/windows-readme.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS rurovi RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${manual_text} ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME rurovi)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "winding data for air-core coils")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME rurovi-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/order_windows_zip.cmake)
include(CPack)
