# Reads src/modules.txt, the table of the modules and the modules each may include, so that
# the build's libraries and links follow the same table that the include check holds the
# sources to.
#
#   bw_read_module_table()          sets BW_MODULES (in table order), and for each module M
#                                   BW_MODULE_KIND_<id> and BW_MODULE_DEPS_<id>
#   bw_module_target(M OUT)         the library target of module M: bw_ + M with "/" as "_"
#   bw_add_module(SOURCES ... [LIBS ...])
#                                   the library of the module in the calling folder, linked to
#                                   bw_options (and bw_qt_options for gui modules), to the
#                                   libraries of its table row, and to LIBS; without SOURCES an
#                                   INTERFACE library (a module of headers only)
set(BW_MODULE_TABLE "${PROJECT_SOURCE_DIR}/src/modules.txt")

function(bw_module_target module out)
  string(REPLACE "/" "_" id "${module}")
  set(${out} "bw_${id}" PARENT_SCOPE)
endfunction()

macro(bw_read_module_table)
  set(BW_MODULES "")
  file(STRINGS "${BW_MODULE_TABLE}" _bw_rows REGEX "^[^#]")
  foreach(_bw_row IN LISTS _bw_rows)
    string(REGEX REPLACE "[ \t]+" ";" _bw_fields "${_bw_row}")
    list(POP_FRONT _bw_fields _bw_module _bw_kind)
    string(REPLACE "/" "_" _bw_id "${_bw_module}")
    list(APPEND BW_MODULES "${_bw_module}")
    set(BW_MODULE_KIND_${_bw_id} "${_bw_kind}")
    set(BW_MODULE_DEPS_${_bw_id} "${_bw_fields}")
  endforeach()
endmacro()

function(bw_add_module)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  file(RELATIVE_PATH module "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" id "${module}")
  if(NOT DEFINED BW_MODULE_KIND_${id})
    message(FATAL_ERROR "src/${module} has no row in src/modules.txt")
  endif()
  bw_module_target("${module}" target)
  set(links bw_options)
  if(BW_MODULE_KIND_${id} STREQUAL "gui")
    list(APPEND links bw_qt_options)
  endif()
  foreach(dependency IN LISTS BW_MODULE_DEPS_${id})
    bw_module_target("${dependency}" dependency_target)
    list(APPEND links ${dependency_target})
  endforeach()
  list(APPEND links ${ARG_LIBS})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_link_libraries(${target} PUBLIC ${links})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${links})
  endif()
endfunction()
