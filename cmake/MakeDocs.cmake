# cmake -P script: writes what the built program says about itself.
#   -DWHAT=man -DPROGRAM=<zelvane> -DHELP2MAN=<help2man> -DOUTPUT=<zelvane.1.gz>
#   -DWHAT=completion -DPROGRAM=<zelvane> -DOUTPUT=<zelvane.bash>

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
if(WHAT STREQUAL "man")
    string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
    execute_process(COMMAND "${HELP2MAN}" --no-info --section=1 --help-option=--help-all
            "--name=run the calendar companion app headless from scenarios" --output=${page} "${PROGRAM}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "help2man failed on ${PROGRAM}")
    endif()
    # gzip -n: no name or time stamp inside, so the same page makes the same file.
    execute_process(COMMAND gzip -n -9 -f "${page}" RESULT_VARIABLE failed)
elseif(WHAT STREQUAL "completion")
    execute_process(COMMAND "${PROGRAM}" --bash-completion OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
endif()
if(failed)
    message(FATAL_ERROR "cannot make ${OUTPUT}: ${failed}")
endif()
