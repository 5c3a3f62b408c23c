# cmake -P script run at every build: writes VersionText() with the project
# version and the commit the sources are at, touching OUTPUT only when that
# text changes (so an unchanged commit rebuilds nothing).
#   -DSOURCE_DIR=<repository> -DVERSION=<project version> -DOUTPUT=<Version.cpp>

execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
    set(commit "unknown")
else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" diff --quiet HEAD -- RESULT_VARIABLE changed ERROR_QUIET)
    if(changed EQUAL 1)
        string(APPEND commit " with local changes")
    endif()
endif()

set(text "// Made by cmake/WriteVersion.cmake at build time.
#include \"app/cli/CommandLine.h\"

namespace Zelvane::App {

std::string VersionText() { return \"zelvane ${VERSION} (commit ${commit})\"; }

} // namespace Zelvane::App
")
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
