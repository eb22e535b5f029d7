# cmake -DQMLLINT=<qmllint> -DQML_DIR=<scene folder> [-DIMPORTS=<folder of C++ item modules>]
#       -P qmllint_all.cmake
# Lints every .qml file below QML_DIR and fails on any warning (qmllint's exit status or
# a "Warning" line), naming each file that warns. Info lines are shown, not counted.
if(NOT QMLLINT OR NOT QML_DIR)
  message(FATAL_ERROR "QMLLINT and QML_DIR are required")
endif()
file(GLOB_RECURSE files RELATIVE ${QML_DIR} ${QML_DIR}/*.qml)
list(SORT files)
set(failed "")
foreach(f ${files})
  set(args ${f})
  if(IMPORTS)
    list(PREPEND args -I ${IMPORTS})
  endif()
  execute_process(COMMAND ${QMLLINT} ${args}
    WORKING_DIRECTORY ${QML_DIR}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}${err}" text)
  if(NOT rc EQUAL 0 OR text MATCHES "Warning")
    message("--- ${f} (exit ${rc})\n${text}")
    list(APPEND failed ${f})
  elseif(NOT text STREQUAL "")
    message("--- ${f}\n${text}")
  endif()
endforeach()
list(LENGTH files count)
if(failed)
  list(LENGTH failed nfailed)
  message(FATAL_ERROR "qmllint: ${nfailed} of ${count} files warn: ${failed}")
endif()
message("qmllint: ${count} files, no warnings")
