# The man page and the bash completion, both made from the built program's own
# command table, and the Debian packages: `cpack -G DEB` in the build folder
# makes zelvane (the command, the demo content, the man page, the completion)
# and zelvane-dev (headers, libraries, the CMake package).

find_program(HELP2MAN help2man REQUIRED)

set(zelvane_man "${PROJECT_BINARY_DIR}/doc/zelvane.1.gz")
set(zelvane_completion "${PROJECT_BINARY_DIR}/doc/zelvane.bash")
add_custom_command(OUTPUT "${zelvane_man}"
    COMMAND ${CMAKE_COMMAND} -DWHAT=man -DPROGRAM=$<TARGET_FILE:zelvane> -DHELP2MAN=${HELP2MAN}
        -DOUTPUT=${zelvane_man} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS zelvane ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    COMMENT "Man page from zelvane --help-all")
add_custom_command(OUTPUT "${zelvane_completion}"
    COMMAND ${CMAKE_COMMAND} -DWHAT=completion -DPROGRAM=$<TARGET_FILE:zelvane>
        -DOUTPUT=${zelvane_completion} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    DEPENDS zelvane ${PROJECT_SOURCE_DIR}/cmake/MakeDocs.cmake
    COMMENT "Bash completion from zelvane --bash-completion")
add_custom_target(zelvane_docs ALL DEPENDS "${zelvane_man}" "${zelvane_completion}")

install(FILES "${zelvane_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
install(FILES "${zelvane_completion}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
    RENAME zelvane COMPONENT runtime)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VENDOR "Zelvane")
set(CPACK_PACKAGE_CONTACT "Zelvane maintainers <maintainers@zelvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion app of a printed art calendar, run headless from scenarios")
set(CPACK_PACKAGE_DESCRIPTION "The zelvane command runs the calendar companion app on a small
deterministic scene engine, driven by scenario files, and prints a timeline of
what the app does. Ships the demo calendar content pack.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zelvane)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the fonts of on-screen text and Mesa's EGL for drawing headless.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-dejavu-core, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME zelvane-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "zelvane (= ${PROJECT_VERSION}), libyaml-cpp-dev, libcurl4-openssl-dev, libopencv-dev, libboost-stacktrace-dev, libstb-dev, libcpp-httplib-dev, libre2-dev, libegl-dev, libgles-dev, libharfbuzz-dev, libfreetype-dev, libavformat-dev, libavcodec-dev, libswscale-dev, libswresample-dev, libavutil-dev")
include(CPack)
