# What this build needs from the system, written to dependencies.txt in the
# build folder: `file PATH` for what the configure found (the folders of the CMake
# packages and the libraries found by find_library and pkg-config, which the cache
# holds, and the files of the imported targets made at the top, such as GTest's) and `package NAME` for what the program loads at run time
# without linking it. scripts/cross asks dpkg which packages own the files to
# choose the arm64 root's packages, so that list follows the build files.

# A path the build reads from the system: absolute, existing, outside the source
# and build trees, not a program; a file, or a folder of a library or data folder
# (not one of /usr/include's, which many packages share).
function(zelvane_is_dependency_file out path)
    set(${out} FALSE PARENT_SCOPE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}" OR path MATCHES "/s?bin/"
       OR path MATCHES "^(${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR})/")
        return()
    endif()
    if(NOT IS_DIRECTORY "${path}" OR path MATCHES "/(lib|lib64|share)/")
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# zelvane_write_dependencies(<output> [<run-time package>...])
function(zelvane_write_dependencies output)
    set(files "")
    get_cmake_property(entries CACHE_VARIABLES)
    foreach(entry IN LISTS entries)
        get_property(type CACHE "${entry}" PROPERTY TYPE)
        if(type STREQUAL "PATH" OR type STREQUAL "FILEPATH")
            list(APPEND files "${${entry}}")
        endif()
    endforeach()
    # Imported targets are seen only in the folder that made them; the cache holds the others' finds.
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY IMPORTED_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
        foreach(property IN ITEMS IMPORTED_LOCATION INTERFACE_LINK_LIBRARIES)
            set(names ${property})
            foreach(configuration IN LISTS configurations)
                list(APPEND names ${property}_${configuration})
            endforeach()
            foreach(name IN LISTS names)
                get_target_property(value ${target} ${name})
                if(value)
                    list(APPEND files ${value})
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(kept "")
    foreach(file IN LISTS files)
        zelvane_is_dependency_file(keep "${file}")
        if(keep)
            list(APPEND kept "${file}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES kept)
    list(SORT kept)
    list(TRANSFORM kept PREPEND "file ")
    set(packages ${ARGN})
    list(TRANSFORM packages PREPEND "package ")
    list(JOIN kept "\n" text)
    list(JOIN packages "\n" more)
    file(WRITE "${output}" "${text}\n${more}\n")
endfunction()
