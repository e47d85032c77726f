# The window's folders stack: each folder of src/gui includes only itself
# and the folders below it, as its library links only theirs.
#   widgets/      the pieces every window uses; knows no window
#   frame/ diff/ history/
#                 the windows, each on the widgets, never on each other
#   app/          the application object, the only one that knows every window
# A folder that is in no layer fails too, so a new one gets its place here.
# Usage: cmake -DSOURCE_DIR=<src/gui> -P layering.cmake
cmake_minimum_required(VERSION 3.25)
set(layers widgets frame diff history app)
set(allowed_widgets widgets)
set(allowed_frame widgets frame)
set(allowed_diff widgets diff)
set(allowed_history widgets history)
set(allowed_app widgets frame diff history app)

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "layering: no folder at SOURCE_DIR='${SOURCE_DIR}'")
endif()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "layering: no sources under ${SOURCE_DIR}")
endif()

set(faults)
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^([^/]+)/")
    list(APPEND faults "${source} sits in no folder")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  if(NOT folder IN_LIST layers)
    list(APPEND faults "${source}: ${folder}/ is in no layer (give it one in layering.cmake)")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "[\"<]gui/([^/\">]+)/")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        list(APPEND faults "${source} includes ${CMAKE_MATCH_1}/, which ${folder}/ may not")
      endif()
    elseif(line MATCHES "[\"<][^\">]*\\.\\./")
      list(APPEND faults "${source} includes by a relative path: ${line}")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults)
  list(SORT faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The window's folders include upwards or sideways:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files, every include goes down")
