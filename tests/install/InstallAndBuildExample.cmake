# cmake -P script run by the install.embed_example test (see CMakeLists.txt).

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${code}): ${command}\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK_DIR}/prefix")
set(example_build "${WORK_DIR}/embed")
file(REMOVE_RECURSE "${WORK_DIR}")

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(installed IN ITEMS bin/zelvane include/platform/core/Engine.h include/app/AppSession.h
                           share/zelvane/content/demo/pack.yaml lib*/cmake/Zelvane/ZelvaneConfig.cmake)
    file(GLOB found "${prefix}/${installed}")
    if(NOT found)
        message(FATAL_ERROR "the install holds no ${installed}")
    endif()
endforeach()

# Only the prefix is offered: the example cannot see the source tree or the build.
run(${CMAKE_COMMAND} -S "${EXAMPLE_DIR}" -B "${example_build}" -G "${GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} --build "${example_build}" -j 2)

run("${example_build}/embed" "${prefix}/share/zelvane/content/demo")
message(STATUS "embed printed:\n${output}")
foreach(expected IN ITEMS
        "content pack \"Demo calendar 2026\": 4 pictures"
        "scene Main open"
        "found \""
        "placed TrackableImageRoot_page-01-embankment at \\(0\\.000, 0\\.000, 0\\.500\\)"
        "followed to \\(0\\.100, 0\\.020, 0\\.450\\)")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "the example's output lacks '${expected}'")
    endif()
endforeach()
