# cmake -P script: writes what the built program says about itself, and the
# packages' changelog.
#   -DWHAT=man -DPROGRAM=<zelvane> -DHELP2MAN=<help2man> -DOUTPUT=<zelvane.1.gz> [-DEMULATOR=<a|b|c>]
#   -DWHAT=completion -DPROGRAM=<zelvane> -DOUTPUT=<zelvane.bash> [-DEMULATOR=<a|b|c>]
#   -DWHAT=changelog -DINPUT=<changelog> -DOUTPUT=<changelog.gz>
# EMULATOR runs a cross-built program (its words separated by |).

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
set(run "${PROGRAM}")
if(EMULATOR)
    # help2man names the page after the program it runs: a wrapper of the same name.
    string(REPLACE "|" "\" \"" words "${EMULATOR}")
    get_filename_component(name "${PROGRAM}" NAME)
    set(run "${output_dir}/emulated/${name}")
    file(WRITE "${run}" "#!/bin/sh\nexec \"${words}\" \"${PROGRAM}\" \"$@\"\n")
    file(CHMOD "${run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
endif()

# gzip -n: no name or time stamp inside, so the same text makes the same file.
function(compress file)
    execute_process(COMMAND gzip -n -9 -f "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot compress ${file}: ${failed}")
    endif()
endfunction()

if(WHAT STREQUAL "man")
    string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
    execute_process(COMMAND "${HELP2MAN}" --no-info --section=1 --help-option=--help-all
            "--name=run the calendar companion app headless from scenarios" --output=${page} "${run}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "help2man failed on ${run}")
    endif()
    compress("${page}")
elseif(WHAT STREQUAL "completion")
    execute_process(COMMAND "${run}" --bash-completion OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot make ${OUTPUT}: ${failed}")
    endif()
elseif(WHAT STREQUAL "changelog")
    string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
    configure_file("${INPUT}" "${plain}" COPYONLY)
    compress("${plain}")
endif()
