# cmake -P script run by the install.debian_package test (see CMakeLists.txt):
# makes the zelvane package of this build, unpacks it into a scratch root with
# dpkg -x, and runs the unpacked program on the content it brought.

include("${CMAKE_CURRENT_LIST_DIR}/RunOrFail.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# The command's package only: the development one packs every library and is not needed here.
run(${CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/packages"
    -D CPACK_COMPONENTS_ALL=runtime)
file(GLOB package "${WORK_DIR}/packages/zelvane_*.deb")
if(NOT package)
    message(FATAL_ERROR "cpack made no zelvane_*.deb")
endif()
set(root "${WORK_DIR}/root")
run(dpkg -x "${package}" "${root}")
foreach(installed IN ITEMS usr/bin/zelvane usr/share/zelvane/content/demo/pack.yaml
                           usr/share/man/man1/zelvane.1.gz usr/share/bash-completion/completions/zelvane)
    if(NOT EXISTS "${root}/${installed}")
        message(FATAL_ERROR "the package holds no ${installed}")
    endif()
endforeach()

# The unpacked program finds the content unpacked beside it, not the source tree it was built from.
set(program "${root}/usr/bin/zelvane")
run(${CMAKE_COMMAND} -E env --unset=ZELVANE_CONTENT "${program}" content check)
if(NOT output MATCHES "content pack \"Demo calendar 2026\" in ${root}/usr/share/zelvane/content/demo\n")
    message(FATAL_ERROR "content check did not read the packaged pack:\n${output}")
endif()
run(${CMAKE_COMMAND} -E env --unset=ZELVANE_CONTENT "${program}" demo --quiet --no-color)
if(NOT output MATCHES "summary: [0-9]+ frames, [0-9.]+ s, 2 pictures recognised, .* 0 warnings, 0 errors\n$")
    message(FATAL_ERROR "the packaged demo did not run to its end:\n${output}")
endif()
message(STATUS "the packaged demo printed: ${output}")
