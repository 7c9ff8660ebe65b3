# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build BUILD into PREFIX and checks what a desktop finds there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()
foreach(file bin/pitchchart share/icons/hicolor/scalable/apps/${APP_ID}.svg share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/man/man1/pitchchart.1.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Stripped: smaller than the program built, which carries its symbols at least.
file(SIZE ${PROGRAM} built)
file(SIZE ${PREFIX}/bin/pitchchart installed)
if(NOT installed LESS built)
  message(FATAL_ERROR "installed program not stripped: ${installed} bytes, built ${built}")
endif()
message("installed program: ${installed} bytes (built: ${built})")
