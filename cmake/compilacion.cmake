# Build speed: precompiled headers, unity builds and ccache.
#
# Nearly every unit of the tree includes Qt's string and widget headers, which
# are about 130,000 lines once preprocessed; parsing them again in each of the
# 500 units was most of a clean build. Two precompiled headers hold them:
#   - orbelia_pch, for the libraries (position-independent code, -fPIC);
#   - orbelia_pch_programas, for the test and benchmark programs (-fPIE: gcc
#     does not take a header precompiled with -fPIC into a -fPIE unit).
# Every other target reuses one of the two (REUSE_FROM), so each is compiled
# once per build. The libraries are also built as unity
# builds: their units are compiled in batches of UNITY_BUILD_BATCH_SIZE files,
# each batch one unit, which compiles the inline Qt and standard code they
# share once per batch instead of once per file.
#
# Both hide a missing #include (a file compiles because the precompiled header
# or an earlier file of its batch included what it uses). A build with
#   -DORBELIA_PCH=OFF -DORBELIA_UNITY=OFF
# compiles each file on its own and shows them.

option(ORBELIA_PCH "Precompiled Qt and standard headers" ON)
option(ORBELIA_UNITY "Unity builds of the libraries and test programs" ON)
# Batches of 32: a batch spends a fixed part of its time loading the precompiled
# header and compiling the inline Qt and standard code its files share, so fewer,
# larger batches cost less CPU in all (32 files of telarin took about half the
# CPU in one batch that they took in four of 8). The cost is that editing one
# file recompiles its whole batch; a smaller size suits a long editing session.
set(ORBELIA_UNITY_LOTE 32 CACHE STRING "Source files per unit of a unity build")

# ccache, where installed. Units compiled with a precompiled header are cached
# only when ccache is told that the header's time stamps and the macros it
# defines need not be checked (it still hashes the header's contents).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  if(ORBELIA_PCH)
    set(_lanzador ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
  else()
    set(_lanzador ${CCACHE_PROGRAM})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${_lanzador})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_lanzador})
endif()

# A precompiled header gcc cannot use is parsed again as text, silently slow:
# say so.
if(ORBELIA_PCH)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endif()

# Builds the two precompiled headers. Called after find_package(Qt6 ...).
function(orbelia_pch_preparar)
  if(NOT ORBELIA_PCH)
    return()
  endif()
  add_library(orbelia_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompilado.cpp)
  target_link_libraries(orbelia_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(orbelia_pch PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/precompilado.h>)
  set_target_properties(orbelia_pch PROPERTIES AUTOMOC OFF)

  add_executable(orbelia_pch_programas ${PROJECT_SOURCE_DIR}/cmake/precompilado_programas.cpp)
  target_link_libraries(orbelia_pch_programas PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(orbelia_pch_programas PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/precompilado_programas.h>)
  set_target_properties(orbelia_pch_programas PROPERTIES AUTOMOC OFF)
endfunction()

# Precompiled header and unity build of a target of the tree.
#   orbelia_acelerar(<target> [PROGRAMA] [SIN_UNITY])
# PROGRAMA: an executable (test or benchmark program); SIN_UNITY: each file its
# own unit (programs of one file).
function(orbelia_acelerar name)
  cmake_parse_arguments(A "PROGRAMA;SIN_UNITY" "" "" ${ARGN})
  if(ORBELIA_PCH)
    if(A_PROGRAMA)
      target_precompile_headers(${name} REUSE_FROM orbelia_pch_programas)
    else()
      target_precompile_headers(${name} REUSE_FROM orbelia_pch)
    endif()
  endif()
  if(ORBELIA_UNITY AND NOT A_SIN_UNITY)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${ORBELIA_UNITY_LOTE})
  endif()
endfunction()

# Files of a target that a unity build compiles on their own: each defines, in
# its own unnamed namespace or at file scope, a name that another file of the
# same target also defines (or brings in with a using-directive), which one
# unit cannot hold twice. Paths are relative to the calling folder.
function(orbelia_unity_aparte)
  if(NOT ORBELIA_UNITY)
    return()
  endif()
  foreach(f ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "orbelia_unity_aparte: no such file ${f}")
    endif()
  endforeach()
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
