# The include check (cmake/PelmoraLayerCheck.cmake) on a small tree of its own: two layers,
# "low" below "high", and one file per case, run through the check alone.
#   cmake -DCHECK=<cmake/PelmoraLayerCheck.cmake> -DWORK=<scratch folder> -P this
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree/low ${WORK}/tree/high)

# case name | layer the file is in | the include line | whether the check lets it through
set(cases
    "quoted_own_folder|low|#include \"low/A.h\"|pass"
    "quoted_layer_below|high|#include \"low/A.h\"|pass"
    "quoted_layer_above|low|#include \"high/B.h\"|fail"
    "angle_layer_above|low|#include <high/B.h>|fail"
    "angle_spaced_directive|low|  #  include   <high/B.h>|fail"
    "angle_layer_below|high|#include <low/A.h>|pass"
    "angle_system_header|low|#include <sys/stat.h>|pass"
    "quoted_without_folder|low|#include \"Generated.h\"|pass"
    "quoted_unknown_folder|low|#include \"elsewhere/C.h\"|fail")

set(failures 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 layer)
    list(GET fields 2 line)
    list(GET fields 3 expected)
    file(REMOVE_RECURSE ${WORK}/tree/low/Case.cpp ${WORK}/tree/high/Case.cpp ${WORK}/passed)
    file(WRITE ${WORK}/tree/${layer}/Case.cpp "${line}\nint value;\n")
    file(WRITE ${WORK}/rules.cmake
        "list(APPEND layers low high)\n"
        "set(low_FILES \"${WORK}/tree/low/Case.cpp\")\n"
        "set(low_ALLOWED \"low\")\n"
        "set(high_FILES \"${WORK}/tree/high/Case.cpp\")\n"
        "set(high_ALLOWED \"high;low\")\n")
    # The other layer's file list names a file that does not exist; give it an empty one.
    foreach(other low high)
        if(NOT EXISTS ${WORK}/tree/${other}/Case.cpp)
            file(WRITE ${WORK}/tree/${other}/Case.cpp "int other;\n")
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DRULES=${WORK}/rules.cmake -DROOT=${WORK}/tree
                            -DSTAMP=${WORK}/passed -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(result EQUAL 0 AND EXISTS ${WORK}/passed)
        set(got pass)
    else()
        set(got fail)
    endif()
    if(NOT got STREQUAL expected)
        message(SEND_ERROR "${name}: '${line}' in ${layer}: expected ${expected}, got ${got}\n${errors}")
        math(EXPR failures "${failures} + 1")
    elseif(got STREQUAL fail AND NOT errors MATCHES "${layer}/Case.cpp")
        message(SEND_ERROR "${name}: the failure does not name the file:\n${errors}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
