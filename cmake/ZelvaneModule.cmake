# One library target per source folder. Each module's public include root holds
# only a link to its own folder, so a header of a module that is not linked
# cannot be found: an include against the layering fails to build.

set(ZELVANE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

# zelvane_module(NAME <target> FOLDER <path from repo root>
#                [RECURSE] [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...])
function(zelvane_module)
    cmake_parse_arguments(ARG "RECURSE" "NAME;FOLDER;ALIAS" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE" ${ARGN})
    set(source_dir "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}")
    if(ARG_RECURSE)
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source_dir}/*.cpp")
    else()
        file(GLOB sources CONFIGURE_DEPENDS "${source_dir}/*.cpp")
    endif()
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${source_dir}/${excluded}/")
    endforeach()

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
            "$<INSTALL_INTERFACE:include>")
        target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
        target_compile_options(${ARG_NAME} PRIVATE -Wall -Wextra -Wpedantic)
    else()
        # A module of headers only.
        add_library(${ARG_NAME} INTERFACE)
        target_include_directories(${ARG_NAME} INTERFACE
            "$<BUILD_INTERFACE:${include_dir}>"
            "$<INSTALL_INTERFACE:include>")
        target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})
    endif()
    if(ARG_ALIAS)
        add_library(Zelvane::${ARG_ALIAS} ALIAS ${ARG_NAME})
    endif()
endfunction()

# zelvane_test(NAME <executable> FOLDER <tests/...> DEPENDS <targets>...)
function(zelvane_test)
    cmake_parse_arguments(ARG "" "NAME;FOLDER" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
    add_executable(${ARG_NAME} ${sources})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_compile_definitions(${ARG_NAME} PRIVATE
        ZELVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    include(GoogleTest)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ZELVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
