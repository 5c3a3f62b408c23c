# Read by cpack in a cross build (CPACK_PROJECT_CONFIG_FILE): the command's
# Depends from the libraries the arm64 program needs, as dpkg-shlibdeps finds
# them in the root ZELVANE_SYSROOT, with the shlibs lines of the root's packages
# (kept by scripts/cross-root-hook) in place of a dpkg database.

set(shlibs "${ZELVANE_SYSROOT}/var/lib/zelvane/shlibs")
if(NOT EXISTS "${shlibs}")
    message(FATAL_ERROR "${shlibs} is missing: the root was not made by scripts/cross")
endif()
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
# dpkg-shlibdeps reads the packages being built from here.
file(WRITE "${work}/debian/control" "Source: zelvane\n\nPackage: zelvane\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "-L${shlibs}" "-l${ZELVANE_SYSROOT}/usr/lib/aarch64-linux-gnu"
        "-l${ZELVANE_SYSROOT}/usr/lib" -e "${ZELVANE_PROGRAM}"
    WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE substvars ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no Depends for ${ZELVANE_PROGRAM}:\n${substvars}${errors}")
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS}")
