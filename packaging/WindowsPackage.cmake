# The Windows program's archive that CPack builds (`cpack -G ZIP` in the
# build folder): rurovi-<version>-win64.zip with rurovi.exe, the README, the
# licence and the manual as plain text, all at the archive's top.

# The manual page, formatted as plain text: no bold or underline made of
# overstruck characters, which a Windows editor would show as they are.
find_program(RUROVI_GROFF groff REQUIRED)
set(manual_text ${PROJECT_BINARY_DIR}/rurovi.txt)
add_custom_command(
  OUTPUT ${manual_text}
  COMMAND ${RUROVI_GROFF} -man -Tascii -P-c -P-b -P-u ${PROJECT_BINARY_DIR}/rurovi.1 > ${manual_text}
  DEPENDS ${PROJECT_BINARY_DIR}/rurovi.1
  VERBATIM)
add_custom_target(rurovi_manual_text ALL DEPENDS ${manual_text})

install(TARGETS rurovi RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${manual_text} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_PACKAGE_NAME rurovi)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "winding data for air-core coils")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME rurovi-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
