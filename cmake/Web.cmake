# The browser build: the same sources as the desktop, built with emscripten against libraries
# compiled from Debian's source packages into TRAPRIDE_WEB_PREFIX (scripts/build-web makes it).
if(NOT TRAPRIDE_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DTRAPRIDE_WEB_PREFIX (use scripts/build-web)")
endif()
set(P ${TRAPRIDE_WEB_PREFIX})

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/game/*.cpp src/app/*.cpp)
add_executable(trapride_web ${WEB_SOURCES})
set_target_properties(trapride_web PROPERTIES OUTPUT_NAME trapride SUFFIX ".js")
trapride_unity(trapride_web)
# Every unit parses the standard library and GLM again; parsed once, the browser build takes an
# eighth less compile time (measured against the same units without).
target_precompile_headers(trapride_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/pch/Engine.h)
# A compiler cache takes no unit built on a precompiled header unless told that the header's
# macros and time stamps cannot change what the unit compiles to.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set_property(TARGET trapride_web PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
  target_compile_options(trapride_web PRIVATE -Xclang -fno-pch-timestamp)
endif()
target_include_directories(trapride_web PRIVATE src)
target_include_directories(trapride_web SYSTEM PRIVATE ${P}/include ${P}/include/SDL2 ${P}/include/stb)
target_compile_definitions(trapride_web PRIVATE GLM_FORCE_SILENT_WARNINGS TRAPRIDE_VERSION="${PROJECT_VERSION}"
  TRAPRIDE_DEFAULT_ASSETS="/assets")
# Routines hand control from one coroutine to the next by a tail call.
target_compile_options(trapride_web PRIVATE -mtail-call -Wall -Wextra)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_libraries(trapride_web PRIVATE ${P}/lib/libbox2d.a ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a
  ${P}/lib/libSDL2.a ${P}/lib/libz.a)
target_link_options(trapride_web PRIVATE -mtail-call -sUSE_SDL=0 -lopenal -lidbfs.js -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap']"
  "-sEXPORTED_FUNCTIONS=['_main','_trapride_time','_trapride_locate','_trapride_frame']"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "--preload-file=${WEB_FONT}@${WEB_FONT}")
# The packed assets are made at link time: a changed scene or sound must relink.
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS assets/*)
set_property(TARGET trapride_web PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES})
