# A compiler cache when one is installed: the same sources compiled in another clone (a CI run in
# a fresh folder, a second build tree) come from the cache instead of the compiler. Paths under
# the source tree are hashed relative to it and the working directory is left out of the hash,
# so the folder a clone lives in does not matter. The cache itself lives in the user's cache
# folder (ccache's default), never in the clone. Without ccache, or with a launcher already
# chosen, nothing changes.
option(BRINDLE_CCACHE "Compile through ccache when it is installed" ON)

if(BRINDLE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(BRINDLE_CCACHE_PROGRAM ccache)
  if(BRINDLE_CCACHE_PROGRAM)
    # ccache 4.7 takes its settings from the environment only, hence `cmake -E env`.
    set(_brindle_launcher
      "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      CCACHE_NOHASHDIR=true
      "${BRINDLE_CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_brindle_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${_brindle_launcher})
    message(STATUS "Compiling through ${BRINDLE_CCACHE_PROGRAM}")
  endif()
endif()
