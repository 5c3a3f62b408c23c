# cmake -P script run by the install.embed_example test (see CMakeLists.txt).

include("${CMAKE_CURRENT_LIST_DIR}/RunOrFail.cmake")

set(prefix "${WORK_DIR}/prefix")
set(example_build "${WORK_DIR}/embed")
file(REMOVE_RECURSE "${WORK_DIR}")

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
foreach(installed IN ITEMS bin/zelvane include/zelvane/platform/core/Engine.h include/zelvane/app/session/AppSession.h
                           include/zelvane/json/JsonReader.h share/zelvane/content/demo/pack.yaml
                           share/zelvane/content/starter/scenes/main.yaml
                           lib/*-linux-gnu*/cmake/Zelvane/ZelvaneConfig.cmake share/man/man1/zelvane.1.gz
                           share/bash-completion/completions/zelvane)
    file(GLOB found "${prefix}/${installed}")
    if(NOT found)
        message(FATAL_ERROR "the install holds no ${installed}")
    endif()
endforeach()
# Everything is under include/zelvane/: nothing lands beside other libraries' folders.
file(GLOB include_entries RELATIVE "${prefix}/include" "${prefix}/include/*")
if(NOT include_entries STREQUAL "zelvane")
    message(FATAL_ERROR "include/ holds ${include_entries}, not only zelvane/")
endif()

# Every installed header compiles on its own with only the installed headers
# and the system's: none reaches OpenCV (whose headers are not on that path) or
# a header that was left out of the install.
file(GLOB_RECURSE headers RELATIVE "${prefix}/include/zelvane" "${prefix}/include/zelvane/*.h")
set(all_headers "")
foreach(header IN LISTS headers)
    string(APPEND all_headers "#include \"${header}\"\n")
endforeach()
file(WRITE "${WORK_DIR}/all-headers.cpp" "${all_headers}")
set(system_headers "")
if(SYSROOT)
    set(system_headers "--sysroot=${SYSROOT}")
endif()
run(${CXX_COMPILER} -std=c++20 -fsyntax-only ${system_headers} -I "${prefix}/include/zelvane" "${WORK_DIR}/all-headers.cpp")
list(LENGTH headers header_count)
message(STATUS "${header_count} installed headers compile without OpenCV")

# A cross build's example is built as the project was, against the same root; the prefix is a
# root of its own, where the root's finds are the only ones.
set(cross "")
if(TOOLCHAIN_FILE)
    set(cross -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DZELVANE_SYSROOT=${SYSROOT} -DCMAKE_FIND_ROOT_PATH=${prefix})
endif()
# Only the prefix is offered: the example cannot see the source tree or the build.
run(${CMAKE_COMMAND} -S "${EXAMPLE_DIR}" -B "${example_build}" -G "${GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF ${cross})
run(${CMAKE_COMMAND} --build "${example_build}" -j 2)

run("${example_build}/embed" "${prefix}/share/zelvane/content/demo")
message(STATUS "embed printed:\n${output}")
foreach(expected IN ITEMS
        "content pack \"Demo calendar 2026\": 4 pictures"
        "scene Main open"
        "found \""
        "placed TrackableImageRoot_page-01-embankment at \\(0\\.000, 0\\.000, 0\\.500\\) in frame [0-9]+"
        "followed to \\(0\\.100, 0\\.020, 0\\.450\\) by frame")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "the example's output lacks '${expected}'")
    endif()
endforeach()

run("${example_build}/run_scenario" "${prefix}/share/zelvane/content/demo/scenarios/demo.scn"
    "${prefix}/share/zelvane/content/demo")
message(STATUS "run_scenario printed:\n${output}")
foreach(expected IN ITEMS
        "frame 35: picture Набережная на рассвете"
        "frame 35: placed TrackableImageRoot_page-01-embankment"
        "frame [0-9]+: url https://example.com/calendar/embankment"
        "ran 1304 frames: 2 pictures, 2 placed, 4 requests, 1 warnings, 1 errors")
    if(NOT output MATCHES "${expected}")
        message(FATAL_ERROR "run_scenario's output lacks '${expected}'")
    endif()
endforeach()
