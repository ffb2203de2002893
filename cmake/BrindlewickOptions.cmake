# Settings every Brindlewick target links: language level, warnings, sanitizers,
# and the source root as the include root ("sitetree/site_tree.h").
add_library(bw_options INTERFACE)
target_compile_features(bw_options INTERFACE cxx_std_20)
target_include_directories(bw_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_options(bw_options INTERFACE -Wall -Wextra -Wpedantic)
if(BRINDLEWICK_WERROR)
  target_compile_options(bw_options INTERFACE -Werror)
endif()
if(BRINDLEWICK_SANITIZE)
  target_compile_options(bw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(bw_options INTERFACE -fsanitize=address,undefined)
endif()

# Qt code: every conversion between byte strings and QString is spelled out.
add_library(bw_qt_options INTERFACE)
target_compile_definitions(bw_qt_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                   QT_NO_CAST_FROM_BYTEARRAY)
