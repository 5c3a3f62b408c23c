# The web build: the app for a browser (WebAssembly through emscripten), with the
# browser's backends of each platform kind (the web/ folders), and the tests of
# the portable modules run under node. scripts/web configures it with
# ZELVANE_WEB_LIBRARIES, the install prefix of the third-party libraries built
# for wasm (scripts/web-libraries).

set(ZELVANE_WEB ON)
if(NOT ZELVANE_WEB_LIBRARIES OR NOT EXISTS "${ZELVANE_WEB_LIBRARIES}/.complete")
    message(FATAL_ERROR "ZELVANE_WEB_LIBRARIES must name the libraries scripts/web-libraries built")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ZELVANE_WEB_LIBRARIES}")
list(APPEND CMAKE_PREFIX_PATH "${ZELVANE_WEB_LIBRARIES}")

# Threads share the memory, exceptions are wasm's own (they tell `catch (...)` the type it
# caught) and SIMD serves OpenCV's intrinsics; every object and library is built so. The
# packaged clang 14 vectorises some loops into wrong SIMD code (glyphs drawn from the wrong
# texels; a recognition figure of the vision code unlike the desktop's), so the compiler's
# own vectorising stays off and SIMD is only where it is written out.
add_compile_options(-pthread -fwasm-exceptions -msimd128 -fno-vectorize -fno-slp-vectorize)
# Growing memory that threads share slows the runtime's JavaScript a little, as it warns; the
# app's memory cannot be known in advance.
add_link_options(-pthread -fwasm-exceptions -Wno-pthreads-mem-growth)
# The standard library of this emscripten lacks some C++20 pieces the project uses.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web/compat")

# stb's decoder and PNG writer, compiled here as the desktop's libstb is.
set(stb_source "${CMAKE_BINARY_DIR}/web-stb/stb.c")
file(WRITE "${stb_source}" "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
enable_language(C)
add_library(zelvane_web_stb STATIC "${stb_source}")
# The headers of the desktop's package, from their folder alone (never the whole of /usr/include,
# whose C library headers are not the browser's).
target_include_directories(zelvane_web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(ZelvaneWeb::stb ALIAS zelvane_web_stb)

# xxHash, inlined from its header alone: the desktop's, from a folder holding a link to it alone
# (the search for it looks inside the wasm libraries' root only).
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
if(NOT EXISTS /usr/include/xxhash.h)
    message(FATAL_ERROR "/usr/include/xxhash.h not found: run scripts/setup web")
endif()
if(NOT EXISTS "${web_headers}/xxhash.h")
    file(CREATE_LINK /usr/include/xxhash.h "${web_headers}/xxhash.h" SYMBOLIC)
endif()
set(ZELVANE_XXHASH_HEADER "${web_headers}/xxhash.h" CACHE FILEPATH "xxHash's header" FORCE)

# Text shaping and rasterising, from the wasm libraries.
add_library(ZelvaneWeb::text INTERFACE IMPORTED GLOBAL)
target_include_directories(ZelvaneWeb::text SYSTEM INTERFACE
    "${ZELVANE_WEB_LIBRARIES}/include/harfbuzz" "${ZELVANE_WEB_LIBRARIES}/include/freetype2")
target_link_libraries(ZelvaneWeb::text INTERFACE
    "${ZELVANE_WEB_LIBRARIES}/lib/libharfbuzz.a" "${ZELVANE_WEB_LIBRARIES}/lib/libfreetype.a"
    "${ZELVANE_WEB_LIBRARIES}/lib/libz.a")

# The unwinder's half of exception handling that suits the packaged compiler (the file says why).
add_library(zelvane_web_unwind OBJECT "${CMAKE_CURRENT_LIST_DIR}/web/UnwindWasm.c")

# What the page and node need of every program: a thread pool made before main runs (a
# thread started later would wait for the browser's event loop), memory that grows, and
# the runtime's file system calls.
set(ZELVANE_WEB_THREADS 6)
function(zelvane_web_program target environment)
    set(options -sPTHREAD_POOL_SIZE=${ZELVANE_WEB_THREADS} -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sDEFAULT_PTHREAD_STACK_SIZE=1048576
        -sEXPORTED_RUNTIME_METHODS=FS)
    if(environment STREQUAL "node")
        # A command line program: the host's files as they are, the exit code on exit.
        list(APPEND options -sENVIRONMENT=node,worker -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
    else()
        # The page's: WebGL2, the data folder kept in IndexedDB.
        list(APPEND options -sENVIRONMENT=web,worker -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lidbfs.js)
    endif()
    target_link_options(${target} PRIVATE ${options})
    target_link_libraries(${target} PRIVATE zelvane_web_unwind)
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# The test programs of the modules whose code runs in the browser as it is (no
# backends of their own), run under node by ctest.
set(ZELVANE_WEB_TEST_FOLDERS json platform/core platform/ar platform/tasks platform/tween platform/ui
    platform/input platform/storage platform/image web)
find_program(ZELVANE_NODE node REQUIRED)
