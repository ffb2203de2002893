# `format` rewrites every C++ file of the project that clang-format would change;
# `format-check` fails when any file differs from its formatted form. Both print a short
# summary (cmake/run_clang_format.sh) rather than their command line.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
  file(GLOB_RECURSE BW_FORMAT_FILES CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/*.h" "${PROJECT_SOURCE_DIR}/src/*.cpp"
       "${PROJECT_SOURCE_DIR}/tests/*.h" "${PROJECT_SOURCE_DIR}/tests/*.cpp"
       "${PROJECT_SOURCE_DIR}/bench/*.h" "${PROJECT_SOURCE_DIR}/bench/*.cpp"
       "${PROJECT_SOURCE_DIR}/fuzz/*.h" "${PROJECT_SOURCE_DIR}/fuzz/*.cpp")
  list(JOIN BW_FORMAT_FILES "\n" bw_format_list)
  set(bw_format_list_file "${PROJECT_BINARY_DIR}/format-files.txt")
  file(CONFIGURE OUTPUT "${bw_format_list_file}" CONTENT "${bw_format_list}\n" @ONLY)
  foreach(target IN ITEMS format format-check)
    if(target STREQUAL "format")
      set(mode fix)
      set(comment "Formatting the sources")
    else()
      set(mode check)
      set(comment "Checking the sources' formatting")
    endif()
    add_custom_target(${target}
                      COMMAND "${PROJECT_SOURCE_DIR}/cmake/run_clang_format.sh" ${mode}
                              "${CLANG_FORMAT}" "${bw_format_list_file}"
                      COMMENT "${comment}"
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM USES_TERMINAL)
  endforeach()
endif()
