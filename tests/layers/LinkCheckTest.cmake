# The link check of cmake/PelmoraLayers.cmake on a project of its own: layers "base", "left"
# and "right" beside each other on it, "top" on both, and "hidden", which "left" uses
# privately; one link per case, added after the layers are stated, and the project configured.
#   cmake -DLAYERS=<cmake/PelmoraLayers.cmake> -DWORK=<scratch folder> -P this
cmake_minimum_required(VERSION 3.25)

# case name | the link the project adds | whether the configuration goes through
set(cases
    "down|target_link_libraries(top_lib INTERFACE left_lib)|pass"
    "two_below|target_link_libraries(top_lib INTERFACE base_lib)|pass"
    "up|target_link_libraries(base_lib INTERFACE top_lib)|fail"
    "sideways|target_link_libraries(left_lib INTERFACE right_lib)|fail"
    "through_an_alias|target_link_libraries(left_lib INTERFACE Alias::right)|fail"
    "own_private_use|target_link_libraries(left_lib INTERFACE hidden_lib)|pass"
    "private_use_of_a_layer_below|target_link_libraries(top_lib INTERFACE hidden_lib)|fail")

set(failures 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 link)
    list(GET fields 2 expected)
    set(src ${WORK}/${name}/src)
    file(REMOVE_RECURSE ${WORK}/${name})
    file(WRITE ${src}/CMakeLists.txt
        "cmake_minimum_required(VERSION 3.25)\n"
        "project(LinkCheck NONE)\n"
        "include(${LAYERS})\n"
        "foreach(layer base hidden left right top)\n"
        "    add_library(\${layer}_lib INTERFACE)\n"
        "endforeach()\n"
        "add_library(Alias::right ALIAS right_lib)\n"
        "pelmora_layer_rule(base TARGET base_lib)\n"
        "pelmora_layer_rule(hidden TARGET hidden_lib USES base)\n"
        "pelmora_layer_rule(left TARGET left_lib USES base PRIVATE_USES hidden)\n"
        "pelmora_layer_rule(right TARGET right_lib USES base)\n"
        "pelmora_layer_rule(top TARGET top_lib USES left right)\n"
        "pelmora_add_layer_check()\n"
        "${link}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/${name}/build
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(result EQUAL 0)
        set(got pass)
    else()
        set(got fail)
    endif()
    if(NOT got STREQUAL expected)
        message(SEND_ERROR "${name}: '${link}': expected ${expected}, got ${got}\n${errors}")
        math(EXPR failures "${failures} + 1")
    elseif(got STREQUAL fail AND NOT errors MATCHES "may link only")
        message(SEND_ERROR "${name}: the failure does not say what the layer may link:\n${errors}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
