# Compiles through ccache when it is installed (QUORVIK_CCACHE, on by default). The cache is
# ccache's usual one (~/.cache/ccache, or CCACHE_DIR when that is set).
# - CCACHE_BASEDIR: paths under the source tree are hashed relative to it, and
#   CCACHE_NOHASHDIR leaves the build folder out of the hash, so a clone in another folder
#   finds what an earlier clone compiled. (The debug information's compilation folder is
#   then that of the earlier clone; the line tables name the sources relative to it.)
# - CCACHE_DEPEND: the headers come from the dependency file the compiler writes for Ninja,
#   so a miss costs no extra preprocessor run.
option(QUORVIK_CCACHE "Compile through ccache when it is installed" ON)

if(QUORVIK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(QUORVIK_CCACHE_PROGRAM ccache)
    if(QUORVIK_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
                "${QUORVIK_CCACHE_PROGRAM}")
    endif()
endif()
