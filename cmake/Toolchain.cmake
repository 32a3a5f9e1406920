# Compiler and linker settings that hold for every target.

option(BRISCA_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(BRISCA_WARNINGS_AS_ERRORS "Fail the build on a warning" OFF)
option(BRISCA_FUZZ "Build the fuzz targets, with clang's libFuzzer and the sanitizers" OFF)
option(BRISCA_STRICT_LINK "Refuse a library that uses what its link line does not give it" ON)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Programs, libraries, modules and data lie together, and find each other there.
set(BRISCA_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BRISCA_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${BRISCA_BIN_DIR})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
file(MAKE_DIRECTORY ${BRISCA_BIN_DIR})

include_directories(${PROJECT_SOURCE_DIR})
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-semantic-interposition)
# Float and double twins round to float at set steps of their double arithmetic. Where GCC 12's
# straight-line vectoriser pairs two such values (x and y of a point) in one register, it drops the
# rounding between the double operations, so optimised code answered otherwise than unoptimised
# code. It runs only when optimising.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-fno-tree-slp-vectorize>)
endif()
if(BRISCA_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
    # Optimised, this compiler warns of uninitialised or overlapping bytes inside std::variant and
    # std::string copies, and of byte stores it has merged into one wider store, that cannot
    # happen; those stay warnings.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-error=maybe-uninitialized -Wno-error=restrict
                            -Wno-error=stringop-overflow -Wno-error=array-bounds)
    endif()
endif()

if(BRISCA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main. The
# sanitizers' run time is a shared library here, which programs and libraries alike name, so that
# a library's link finds its symbols and the strict link holds in this preset too.
if(BRISCA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                    OUTPUT_VARIABLE BRISCA_SANITIZER_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The address sanitizer's library must come first among a program's libraries.
    add_link_options(${BRISCA_SANITIZER_RUNTIME_DIR}/libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                     -fsanitize=address,undefined -shared-libsan
                     LINKER:-rpath,${BRISCA_SANITIZER_RUNTIME_DIR})
endif()

if(BRISCA_STRICT_LINK)
    add_link_options(LINKER:--no-undefined)
else()
    add_link_options(LINKER:--allow-shlib-undefined LINKER:-z,lazy)
endif()

# A library's calls to its own functions go straight to them, not through its procedure linkage
# table: nothing outside a library replaces a function of it.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")

find_program(BRISCA_MOLD mold)
if(BRISCA_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# With paths relative to the checkout, several checkouts share one cache.
find_program(BRISCA_CCACHE ccache)
if(BRISCA_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${BRISCA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
