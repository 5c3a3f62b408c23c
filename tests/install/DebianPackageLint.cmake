# cmake -P script run by the install.lintian test (see CMakeLists.txt): makes
# both Debian packages of this build and has lintian check them as Debian checks
# its own; an error or a warning fails.

include("${CMAKE_CURRENT_LIST_DIR}/RunOrFail.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run(${CPACK_COMMAND} -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")
file(GLOB packages "${WORK_DIR}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 2)
    message(FATAL_ERROR "cpack made ${count} packages, not zelvane and zelvane-dev: ${packages}")
endif()
# Information tags are advice, not faults: shown, not failed on.
run(lintian --fail-on error,warning --info --no-tag-display-limit ${packages})
message(STATUS "lintian on ${packages}:\n${output}")
