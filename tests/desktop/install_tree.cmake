# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build BUILD into PREFIX and checks what a desktop finds there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()
set(MODULES ${COMMAND_LINE_MODULE} ${WINDOWS_MODULE})
foreach(file bin/pitchchart ${MODULES} share/icons/hicolor/scalable/apps/${APP_ID}.svg share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/man/man1/pitchchart.1.gz)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Stripped: smaller than the program and the modules built, which carry their symbols at least.
get_filename_component(build_dir ${PROGRAM} DIRECTORY)
foreach(installed_file bin/pitchchart ${MODULES})
  get_filename_component(name ${installed_file} NAME)
  set(built_file ${build_dir}/${name})
  file(SIZE ${built_file} built)
  file(SIZE ${PREFIX}/${installed_file} installed)
  if(NOT installed LESS built)
    message(FATAL_ERROR "installed ${installed_file} not stripped: ${installed} bytes, built ${built}")
  endif()
  message("installed ${installed_file}: ${installed} bytes (built: ${built})")
endforeach()
# The installed program finds its modules: --export pdf without its files goes through the command line's
# module to the windows', which answers with its usage, not refused for a module it cannot load.
execute_process(COMMAND ${PREFIX}/bin/pitchchart --export pdf RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "用法：pitchchart --export" OR err MATCHES "無法載入")
  message(FATAL_ERROR "the installed program and its module: status ${status}, ${err}")
endif()
