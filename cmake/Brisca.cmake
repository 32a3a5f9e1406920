# The few commands from which every folder's CMakeLists.txt is written.

include(GoogleTest)

# A test that runs longer than this has hung. The sanitizers make code several times slower, so
# their build allows each test three times as long.
set(BRISCA_TEST_TIMEOUT_SECONDS 120)
if(BRISCA_SANITIZE)
    set(BRISCA_TEST_TIMEOUT_SECONDS 360)
endif()

# brisca_add_library(<name> [LINK <target>...])
# A shared library. Its folders give it their sources with brisca_add_sources.
function(brisca_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
    add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/library_stamp.cpp)
    target_compile_definitions(${name} PRIVATE BRISCA_LIBRARY_NAME="${name}")
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    if(name MATCHES "^lib")
        set_target_properties(${name} PROPERTIES PREFIX "")
    endif()
endfunction()

# brisca_add_module(<name> <file extension> [LINK <target>...])
# A module that is loaded at run time, as the file <name>.<file extension>.
function(brisca_add_module name extension)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LINK")
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".${extension}")
endfunction()

# brisca_add_sources(<target>)
# Gives the target every source in and below the calling folder, except those of tests/.
function(brisca_add_sources target)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    list(FILTER sources EXCLUDE REGEX "(^|/)tests/")
    target_sources(${target} PRIVATE ${sources})
endfunction()

# brisca_add_tests(<name> [LINK <target>...] [DEPENDS <target>...])
# The program <name>_tests, from the sources in the calling folder's tests/. DEPENDS names the
# modules and data files that the tests load. The program runs with no display, and with settings
# folders of its own: see tests/support/.
function(brisca_add_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;DEPENDS")
    file(GLOB sources CONFIGURE_DEPENDS tests/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINK} test_support)
    if(arg_DEPENDS)
        add_dependencies(${name}_tests ${arg_DEPENDS})
    endif()
    gtest_discover_tests(${name}_tests
        TEST_PREFIX ${name}.
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${BRISCA_TEST_TIMEOUT_SECONDS})
endfunction()

# brisca_add_folders()
# Enters each folder below the calling one that has a CMakeLists.txt.
function(brisca_add_folders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# brisca_add_product_target()
# The target `product`: every program, library, module and data file, and nothing of the tests.
function(brisca_add_product_target)
    add_custom_target(product)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_directory_property(below DIRECTORY ${folder} SUBDIRECTORIES)
        get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
        list(APPEND folders ${below})
        list(FILTER targets EXCLUDE REGEX "(^|_)(tests?|bench)(_|$)|^product$")
        if(targets)
            add_dependencies(product ${targets})
        endif()
    endwhile()
endfunction()

# brisca_add_timing(<name> <source>...)
# A timing program of scripts/bench: it prints its figures as BENCH lines. Every one is built by the
# target `timing`, and listed in timing_programs.txt of the build folder, in the order of definition.
function(brisca_add_timing name)
    add_executable(${name} ${ARGN})
    set_property(GLOBAL APPEND PROPERTY BRISCA_TIMING_PROGRAMS ${name})
endfunction()

# brisca_add_timing_target()
# The target `timing`, and the list that scripts/bench runs.
function(brisca_add_timing_target)
    get_property(programs GLOBAL PROPERTY BRISCA_TIMING_PROGRAMS)
    add_custom_target(timing)
    if(programs)
        add_dependencies(timing ${programs})
    endif()
    list(JOIN programs "\n" lines)
    file(WRITE ${PROJECT_BINARY_DIR}/timing_programs.txt "${lines}\n")
endfunction()
