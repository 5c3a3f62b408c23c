# One library target per source folder. Each module's public include root holds
# only a link to its own folder, so a header of a module that is not linked
# cannot be found: an include against the layering fails to build.

set(ZELVANE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")
# Libraries in the multiarch folder (lib/x86_64-linux-gnu) where the compiler has one, as Debian's are,
# whatever the prefix.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
# Installed headers keep their include paths under a folder of their own, so
# "json/JsonReader.h" cannot collide with another library's json/ folder.
set(ZELVANE_INSTALL_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/zelvane")

# The files of `pattern` in `source_dir` (and below it with `recurse`), leaving out
# the sub-folders listed in `excluded`.
function(zelvane_glob out source_dir pattern recurse excluded)
    if(recurse)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${source_dir}/${pattern}")
    else()
        file(GLOB found CONFIGURE_DEPENDS "${source_dir}/${pattern}")
    endif()
    foreach(folder IN LISTS excluded)
        list(FILTER found EXCLUDE REGEX "${source_dir}/${folder}/")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The sources a build for `web` (ON: the browser, OFF: the desktop) takes of those found
# in `source_dir`: the browser's backends are the web/ folders, which take the place of
# the desktop files named in `replaced` (paths relative to `source_dir`).
function(zelvane_backend_sources out source_dir web replaced)
    set(found ${ARGN})
    string(LENGTH "${source_dir}/" prefix_length)
    set(kept "")
    foreach(file IN LISTS found)
        string(SUBSTRING "${file}" ${prefix_length} -1 relative)
        set(in_web FALSE)
        if(relative MATCHES "(^|/)web/")
            set(in_web TRUE)
        endif()
        if(web)
            if(relative IN_LIST replaced)
                continue()
            endif()
        elseif(in_web)
            continue()
        endif()
        list(APPEND kept "${file}")
    endforeach()
    set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# zelvane_module(NAME <target> FOLDER <path from repo root>
#                [RECURSE] [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...]
#                [WEB_REPLACES <files>...])
# WEB_REPLACES: the desktop backends of the folder that its web/ sources replace in the web build.
function(zelvane_module)
    cmake_parse_arguments(ARG "RECURSE" "NAME;FOLDER;ALIAS" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE;WEB_REPLACES" ${ARGN})
    set(source_dir "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}")
    zelvane_glob(sources "${source_dir}" "*.cpp" "${ARG_RECURSE}" "${ARG_EXCLUDE}")
    if(ZELVANE_WEB AND NOT ARG_RECURSE)
        file(GLOB web_sources CONFIGURE_DEPENDS "${source_dir}/web/*.cpp")
        list(APPEND sources ${web_sources})
    endif()
    zelvane_backend_sources(sources "${source_dir}" "${ZELVANE_WEB}" "${ARG_WEB_REPLACES}" ${sources})

    set(include_dir "${ZELVANE_INCLUDE_ROOT}/${ARG_NAME}")
    get_filename_component(link_parent "${include_dir}/${ARG_FOLDER}" DIRECTORY)
    file(MAKE_DIRECTORY "${link_parent}")
    if(NOT EXISTS "${include_dir}/${ARG_FOLDER}")
        file(CREATE_LINK "${source_dir}" "${include_dir}/${ARG_FOLDER}" SYMBOLIC)
    endif()

    if(sources)
        add_library(${ARG_NAME} ${sources})
        target_include_directories(${ARG_NAME} PUBLIC
            "$<BUILD_INTERFACE:${include_dir}>"
            "$<INSTALL_INTERFACE:${ZELVANE_INSTALL_INCLUDEDIR}>")
        target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
        target_compile_options(${ARG_NAME} PRIVATE -Wall -Wextra -Wpedantic)
    else()
        # A module of headers only.
        add_library(${ARG_NAME} INTERFACE)
        target_include_directories(${ARG_NAME} INTERFACE
            "$<BUILD_INTERFACE:${include_dir}>"
            "$<INSTALL_INTERFACE:${ZELVANE_INSTALL_INCLUDEDIR}>")
        target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})
    endif()
    if(ARG_ALIAS)
        add_library(Zelvane::${ARG_ALIAS} ALIAS ${ARG_NAME})
        # The installed package names it as the build tree does: Zelvane::<alias>.
        set_target_properties(${ARG_NAME} PROPERTIES EXPORT_NAME ${ARG_ALIAS})
    endif()
    if(ZELVANE_INSTALL)
        zelvane_install_module(${ARG_NAME} "${source_dir}" "${ARG_RECURSE}" "${ARG_EXCLUDE}")
    endif()
endfunction()

# Installs a module's library into the exported package and its headers under
# include/zelvane/ with the path they are included by ("platform/core/Engine.h").
# A header that includes OpenCV stays out: the installed headers are the API a
# program embeds the app through, and OpenCV is an implementation detail of the
# camera backend (tests/install compiles every installed header without it).
function(zelvane_install_module target source_dir recurse excluded)
    install(TARGETS ${target} EXPORT ZelvaneTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT development)
    set_property(GLOBAL APPEND PROPERTY ZELVANE_EXPORTED_TARGETS ${target})
    zelvane_glob(headers "${source_dir}" "*.h" "${recurse}" "${excluded}")
    zelvane_backend_sources(headers "${source_dir}" OFF "" ${headers})
    # Those that include OpenCV, then those that include one of them, until none is added.
    set(internal "")
    set(pattern "<opencv2/")
    while(pattern)
        set(added "")
        foreach(header IN LISTS headers)
            if(NOT header IN_LIST internal)
                file(STRINGS "${header}" found REGEX "^#include (${pattern})")
                if(found)
                    list(APPEND internal "${header}")
                    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
                    string(REPLACE "." "\\." relative "${relative}")
                    list(APPEND added "\"${relative}\"")
                endif()
            endif()
        endforeach()
        list(JOIN added "|" pattern)
    endwhile()
    foreach(header IN LISTS headers)
        if(header IN_LIST internal)
            continue()
        endif()
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
        get_filename_component(header_dir "${relative}" DIRECTORY)
        install(FILES "${header}" DESTINATION "${ZELVANE_INSTALL_INCLUDEDIR}/${header_dir}" COMPONENT development)
    endforeach()
endfunction()

# zelvane_test(NAME <executable> FOLDER <tests/...> DEPENDS <targets>... [LABELS <ctest labels>...])
# TSAN: the gtest filter of the tests that also run under ThreadSanitizer (ctest
# label "tsan"), "*" for all of the program's.
# EMULATION_BREAKS: the gtest filter of the tests that only an emulator breaks,
# which the arm64 tests under qemu-user leave out (ctest label "emulation_breaks"):
# those that keep pace with the wall clock, and those that start a missing program,
# which qemu's posix_spawnp reports as started.
function(zelvane_test)
    cmake_parse_arguments(ARG "" "NAME;FOLDER;TSAN;EMULATION_BREAKS" "DEPENDS;LABELS" ${ARGN})
    if(ARG_TSAN AND ARG_EMULATION_BREAKS)
        message(FATAL_ERROR "${ARG_NAME}: TSAN and EMULATION_BREAKS split one program two ways; give one")
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
    add_executable(${ARG_NAME} ${sources})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_compile_definitions(${ARG_NAME} PRIVATE
        ZELVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # Tests exercise the libraries, which keep their optimisation; optimising the test code
    # itself buys little at run time and costs most of a clean build.
    target_compile_options(${ARG_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
    if(ZELVANE_WEB)
        # One ctest test per program, run by node, from the source root as the desktop's are.
        zelvane_web_program(${ARG_NAME} node)
        add_test(NAME web.${ARG_NAME} COMMAND ${ZELVANE_NODE} $<TARGET_FILE:${ARG_NAME}>
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
        set_tests_properties(web.${ARG_NAME} PROPERTIES ENVIRONMENT "ZELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            LABELS web)
        return()
    endif()
    include(GoogleTest)
    # Caches the tests make stay in the build tree, never in the user's own cache folder.
    set(properties ENVIRONMENT "ZELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        ENVIRONMENT_MODIFICATION "ZELVANE_CACHE_DIR=set:${CMAKE_BINARY_DIR}/test-cache")
    set(split_filter "${ARG_TSAN}${ARG_EMULATION_BREAKS}")
    if(NOT split_filter)
        if(ARG_LABELS)
            list(APPEND properties LABELS "${ARG_LABELS}")
        endif()
        gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
        return()
    endif()
    if(ARG_TSAN)
        set(split_labels tsan ${ARG_LABELS})
    else()
        set(split_labels emulation_breaks ${ARG_LABELS})
    endif()
    # The program's tests in two halves, so each is discovered once with its labels. The labels go on
    # after discovery, from a file of ours: a list does not survive the discovery's passing of properties.
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "${split_filter}"
        PROPERTIES ${properties} TEST_LIST ${ARG_NAME}_split)
    set(labelled "${ARG_NAME}_split")
    if(NOT split_filter STREQUAL "*")
        gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${split_filter}"
            PROPERTIES ${properties} TEST_LIST ${ARG_NAME}_rest)
        if(ARG_LABELS)
            list(APPEND labelled "${ARG_NAME}_rest")
        endif()
    endif()
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_labels.cmake")
    set(text "")
    foreach(list IN LISTS labelled)
        set(labels "${ARG_LABELS}")
        if(list MATCHES "_split$")
            set(labels "${split_labels}")
        endif()
        string(APPEND text "if(${list})\n    set_tests_properties(\${${list}} PROPERTIES LABELS \"${labels}\")\nendif()\n")
    endforeach()
    file(WRITE "${labels_file}" "${text}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

# Installs the exported package: ZelvaneTargets (namespace Zelvane::) with a
# config that finds what the installed libraries link. The dependencies are read
# from the installed targets' links, so a module that links a new library makes
# the package find it, or fails here if the package cannot.
function(zelvane_install_package)
    include(CMakePackageConfigHelpers)
    get_property(targets GLOBAL PROPERTY ZELVANE_EXPORTED_TARGETS)
    set(lines "")
    set(boost_components "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${target} LINK_LIBRARIES)
        endif()
        get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link MATCHES "NOTFOUND$" OR link STREQUAL "" OR link IN_LIST targets
               OR link MATCHES "^Zelvane::" OR link MATCHES "^-" OR IS_ABSOLUTE "${link}")
                continue()
            endif()
            # One MATCHES per branch: a failed match clears CMAKE_MATCH_1.
            if(link MATCHES "^(Threads|CURL|OpenCV)::")
                list(APPEND lines "find_dependency(${CMAKE_MATCH_1})")
            elseif(link MATCHES "^(yaml-cpp)$")
                list(APPEND lines "find_dependency(yaml-cpp)")
            elseif(link MATCHES "^opencv_")
                list(APPEND lines "find_dependency(OpenCV)")
            elseif(link MATCHES "^boost_(.+)$")
                list(APPEND boost_components ${CMAKE_MATCH_1})
            elseif(link MATCHES "^Boost::(.+)$")
                list(APPEND boost_components ${CMAKE_MATCH_1})
            elseif(link MATCHES "^PkgConfig::(.+)$")
                set(arguments "${__pkg_config_arguments_${CMAKE_MATCH_1}}")
                if(NOT arguments)
                    message(FATAL_ERROR "${target} links ${link}, made outside pkg_check_modules")
                endif()
                list(JOIN arguments " " arguments)
                list(APPEND lines "find_dependency(PkgConfig)"
                                  "if(NOT TARGET ${link})\n    pkg_check_modules(${CMAKE_MATCH_1} ${arguments})\nendif()")
            elseif(link MATCHES "::")
                message(FATAL_ERROR "${target} links ${link}: say in zelvane_install_package how the package finds it")
            endif()
            # Anything else is a system library the linker finds by name (dl, ...).
        endforeach()
    endforeach()
    if(boost_components)
        list(REMOVE_DUPLICATES boost_components)
        list(JOIN boost_components " " boost_components)
        list(APPEND lines "find_dependency(Boost CONFIG COMPONENTS ${boost_components})")
    endif()
    list(REMOVE_DUPLICATES lines)
    list(JOIN lines "\n" ZELVANE_PACKAGE_DEPENDENCIES)

    set(config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Zelvane")
    install(EXPORT ZelvaneTargets NAMESPACE Zelvane:: DESTINATION "${config_dir}" COMPONENT development)
    configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/ZelvaneConfig.cmake.in"
        "${PROJECT_BINARY_DIR}/ZelvaneConfig.cmake" INSTALL_DESTINATION "${config_dir}")
    write_basic_package_version_file("${PROJECT_BINARY_DIR}/ZelvaneConfigVersion.cmake"
        COMPATIBILITY SameMinorVersion)
    install(FILES "${PROJECT_BINARY_DIR}/ZelvaneConfig.cmake" "${PROJECT_BINARY_DIR}/ZelvaneConfigVersion.cmake"
        DESTINATION "${config_dir}" COMPONENT development)
endfunction()
