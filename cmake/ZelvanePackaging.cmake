# The man page and the bash completion, both made from the built program's own
# command table, and the Debian packages: `cpack -G DEB` in the build folder
# makes zelvane (the command, the demo content, the man page, the completion,
# the README) and zelvane-dev (headers, libraries, the CMake package), each with
# its copyright file and changelog. In a cross build the program runs through
# the emulator, and the packages take the target's architecture.

find_program(HELP2MAN help2man REQUIRED)

set(zelvane_man "${PROJECT_BINARY_DIR}/doc/zelvane.1.gz")
set(zelvane_completion "${PROJECT_BINARY_DIR}/doc/zelvane.bash")
# A list in a -D argument: its separators would split the command.
string(REPLACE ";" "|" zelvane_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
add_custom_command(OUTPUT "${zelvane_man}"
    COMMAND ${CMAKE_COMMAND} -DWHAT=man -DPROGRAM=$<TARGET_FILE:zelvane> -DHELP2MAN=${HELP2MAN}
        "-DEMULATOR=${zelvane_emulator}" -DOUTPUT=${zelvane_man} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS zelvane ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    COMMENT "Man page from zelvane --help-all" VERBATIM)
add_custom_command(OUTPUT "${zelvane_completion}"
    COMMAND ${CMAKE_COMMAND} -DWHAT=completion -DPROGRAM=$<TARGET_FILE:zelvane>
        "-DEMULATOR=${zelvane_emulator}" -DOUTPUT=${zelvane_completion} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS zelvane ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    COMMENT "Bash completion from zelvane --bash-completion" VERBATIM)

# The changelog's newest entry is this version: a release that forgets it fails here.
set(zelvane_debian "${PROJECT_SOURCE_DIR}/cmake/debian")
file(STRINGS "${zelvane_debian}/changelog" changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zelvane \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog starts with '${changelog_top}', not version ${PROJECT_VERSION}")
endif()
set(zelvane_changelog "${PROJECT_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${zelvane_changelog}"
    COMMAND ${CMAKE_COMMAND} -DWHAT=changelog -DINPUT=${zelvane_debian}/changelog -DOUTPUT=${zelvane_changelog}
        -P ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS "${zelvane_debian}/changelog" ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    COMMENT "Debian changelog" VERBATIM)
add_custom_target(zelvane_docs ALL DEPENDS "${zelvane_man}" "${zelvane_completion}" "${zelvane_changelog}")

install(FILES "${zelvane_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
install(FILES "${zelvane_completion}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
    RENAME zelvane COMPONENT runtime)
# Each package's own documentation folder: Debian wants the copyright and changelog in both.
foreach(component_package IN ITEMS "runtime;zelvane" "development;zelvane-dev")
    list(GET component_package 0 component)
    list(GET component_package 1 package)
    install(FILES "${zelvane_debian}/copyright" "${zelvane_changelog}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zelvane" COMPONENT runtime)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/zelvane/docs"
    COMPONENT runtime FILES_MATCHING PATTERN "*.png")
# The static libraries keep their symbols but lose their debug info, compiler notes and time
# stamps in a package, as Debian's do (CPack strips programs and shared libraries only).
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE archives \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/*.a\")
        foreach(archive IN LISTS archives)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                --remove-section=.note --enable-deterministic-archives \"\${archive}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()" COMPONENT development)

# Loaded at run time, not linked: the fonts of on-screen text and icons, and Mesa's EGL for drawing headless.
set(ZELVANE_RUNTIME_LOADED fonts-dejavu-core fonts-fork-awesome libegl-mesa0 libgl1-mesa-dri)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VENDOR "Zelvane")
set(CPACK_PACKAGE_CONTACT "Zelvane maintainers <maintainers@zelvane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelvane.example")
if(CMAKE_CROSSCOMPILING)
    # The package is for the target: dpkg names its architecture after the target's triplet.
    execute_process(COMMAND dpkg-architecture --host-type ${CMAKE_LIBRARY_ARCHITECTURE} --query DEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zelvane)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
# Each description's first line is its package's synopsis (CPack adds no other, with no package-wide summary).
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "companion app of a printed art calendar, run headless from scenarios
The zelvane command runs the companion app of a printed art calendar on a
small deterministic scene engine: point the camera at a calendar page and the
app recognises the painting, places animated content on it and slides up a
panel about the picture and its artist. Scenario files drive it headless and
it prints a timeline of what the app does; it records films and snapshots,
recognises the pages in videos or from a camera, checks content packs, and
runs live in a window (also full screen, touched with the fingers, on a Linux
phone).
.
The package ships the demo calendar's content pack.")
list(JOIN ZELVANE_RUNTIME_LOADED ", " CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS bash-completion)
if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps cannot see the root's libraries through CPack: ZelvaneDebianDepends.cmake
    # runs it with the root's folders and the shlibs lines scripts/cross kept of its packages.
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake" CONTENT "
set(ZELVANE_SYSROOT \"${ZELVANE_SYSROOT}\")
set(ZELVANE_PROGRAM \"$<TARGET_FILE:zelvane>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/ZelvaneDebianDepends.cmake\")
")
    set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake")
else()
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME zelvane-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "libraries and headers of the Zelvane calendar companion app
The static libraries, headers and CMake package (find_package(Zelvane)) of the
Zelvane app and of its scene engine: scenes and components, tweens, tasks, user
interface, media, drawing, HTTP, storage and image tracking. A program links
Zelvane::app to embed the whole app, or Zelvane::platform for the engine only.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "zelvane (= ${PROJECT_VERSION}), pkg-config, libsdl2-dev, libyaml-cpp-dev, libcurl4-openssl-dev, libopencv-dev, libboost-stacktrace-dev, libstb-dev, libcpp-httplib-dev, libre2-dev, libegl-dev, libgles-dev, libharfbuzz-dev, libfreetype-dev, libavformat-dev, libavcodec-dev, libswscale-dev, libswresample-dev, libavutil-dev")
include(CPack)
