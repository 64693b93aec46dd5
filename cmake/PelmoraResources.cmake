# pelmora_add_resources(TARGET <target> [MODULE <function>] FILES <id>:<TYPE>:<path> ...)
#
# Embeds files in <target> as resources reachable through FindResource / LoadResource:
# resource <id> of type name <TYPE>. `<id>:CURSOR(<x>,<y>):<picture>.png` makes a
# monochrome cursor with its hot spot at (x, y) from a PNG (transparent, black and
# white pixels). Relative paths are taken from the calling folder.
#
# For an executable the resources belong to it. For a static library they are
# compiled into every executable that links it (a registration object inside an
# archive would otherwise be dropped by the linker).
#
# With MODULE the resources are the library's own instead of the program's: <target> then
# declares and calls `HINSTANCE <function>();`, the module handle FindResource takes to
# reach them, and they live in <target> itself.
#
# The same file comes with the installed package; both here and there the generator is
# PelmoraTabCtrl::rescc and the resource store lives in the library.
function(pelmora_add_resources)
    cmake_parse_arguments(ARG "" "TARGET;MODULE" "FILES" ${ARGN})
    if(NOT ARG_TARGET OR NOT ARG_FILES)
        message(FATAL_ERROR "pelmora_add_resources: TARGET and FILES are required")
    endif()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_resources.cpp)
    set(resource_args)
    set(inputs)
    foreach(entry IN LISTS ARG_FILES)
        if(NOT entry MATCHES "^([0-9]+):([A-Za-z0-9_#]+(\\([0-9]+,[0-9]+\\))?):(.+)$")
            message(FATAL_ERROR "pelmora_add_resources: '${entry}' is not <id>:<TYPE>:<path>")
        endif()
        set(id ${CMAKE_MATCH_1})
        set(type ${CMAKE_MATCH_2})
        cmake_path(ABSOLUTE_PATH CMAKE_MATCH_4 BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                   OUTPUT_VARIABLE path)
        list(APPEND resource_args "${id}:${type}:${path}")
        list(APPEND inputs ${path})
    endforeach()
    set(module_args)
    if(ARG_MODULE)
        set(module_args --module ${ARG_MODULE})
    endif()
    add_custom_command(
        OUTPUT ${output}
        COMMAND PelmoraTabCtrl::rescc ${module_args} ${output} ${resource_args}
        DEPENDS PelmoraTabCtrl::rescc ${inputs}
        COMMENT "Embedding resources of ${ARG_TARGET}"
        VERBATIM)
    get_target_property(kind ${ARG_TARGET} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY" AND NOT ARG_MODULE)
        add_custom_target(${ARG_TARGET}_resources DEPENDS ${output})
        add_dependencies(${ARG_TARGET} ${ARG_TARGET}_resources)
        target_sources(${ARG_TARGET} INTERFACE ${output})
    else()
        target_sources(${ARG_TARGET} PRIVATE ${output})
    endif()
    # The generated source registers with the library's resource store: installed, the
    # package names the library to link; inside the tree every target links its layers.
    get_property(library GLOBAL PROPERTY PELMORA_RESOURCES_LIBRARY)
    if(library)
        target_link_libraries(${ARG_TARGET} PUBLIC ${library})
    endif()
endfunction()
