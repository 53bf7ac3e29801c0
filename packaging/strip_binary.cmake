# Run by CPack on its staging folder before the package is made: strips the
# installed program as dh_strip strips an executable.
if(NOT CPACK_RUROVI_STRIP)
  message(FATAL_ERROR "no strip program was found; the package would ship an unstripped binary")
endif()
file(GLOB binaries ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
if(NOT binaries)
  message(FATAL_ERROR "no program under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
execute_process(COMMAND ${CPACK_RUROVI_STRIP} --remove-section=.comment --remove-section=.note ${binaries}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip failed on ${binaries}")
endif()
