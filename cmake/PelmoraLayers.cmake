# The layers and the one rule between them: a layer includes only its own folder and the
# folders of the layers it uses, and links only those layers.
#
#   pelmora_add_layer(<name> FOLDER <folder> [USES <layer>...] [PRIVATE_USES <layer>...]
#                     [EXCLUDE <file>...])
#       builds <folder>/*.cpp into the static library pelmora_<name> (an interface library when
#       the folder has headers only), linked to pelmora_<layer> for each layer it uses. A layer
#       it uses privately is its own business: the layers above it may not include or link it.
#   pelmora_layer_rule(<name> [FOLDER <folder>] [TARGET <target>] [USES <layer>...]
#                      [PRIVATE_USES <layer>...])
#       only states the rule, for a layer whose target is made otherwise (the demo's library,
#       the example program, the platform umbrella).
#   pelmora_add_layer_check()
#       once, after every layer: the build step that enforces the rule.
#
# Every header is reached from the top of the tree ("platform/core/CWnd.h"), which is also the
# installed layout, so the compiler alone would find a header of any layer. The check makes an
# upward include fail the build instead: it reads each layer's sources, and an include of a
# folder the layer may not use, quoted or in angle brackets, stops the build with the file, the
# include and what the layer may use. It runs again whenever a source changes and takes a
# fraction of a second. Includes without a folder (a generated header such as
# "PelmoraVersion.h") and angle-bracket includes outside the tree's folders are not layered.
# The links are checked once the whole tree is configured: a layer's target that links a layer
# it may not use (upward or beside it) stops the configuration.

function(pelmora_layer_rule name)
    cmake_parse_arguments(ARG "" "FOLDER;TARGET" "USES;PRIVATE_USES" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY PELMORA_LAYERS ${name})
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_FOLDER "${ARG_FOLDER}")
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_TARGET "${ARG_TARGET}")
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_USES "${ARG_USES}")
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_PRIVATE_USES "${ARG_PRIVATE_USES}")
endfunction()

function(pelmora_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "USES;PRIVATE_USES;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/${excluded})
    endforeach()
    set(target pelmora_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(scope INTERFACE)
    endif()
    # Installed, the headers keep their folders below include/pelmora (cmake/PelmoraPackage.cmake).
    target_include_directories(${target} ${scope}
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
        $<BUILD_INTERFACE:${PELMORA_GENERATED_INCLUDE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/pelmora>)
    # The public headers use C++20; programs linking a layer are built with it too.
    target_compile_features(${target} ${scope} cxx_std_20)
    foreach(used IN LISTS ARG_USES)
        target_link_libraries(${target} ${scope} pelmora_${used})
    endforeach()
    foreach(used IN LISTS ARG_PRIVATE_USES)
        if(sources)
            target_link_libraries(${target} PRIVATE pelmora_${used})
        else()
            target_link_libraries(${target} INTERFACE pelmora_${used})
        endif()
    endforeach()
    if(sources)
        add_dependencies(${target} pelmora_layer_check)
    endif()
    pelmora_layer_rule(${name} FOLDER ${ARG_FOLDER} TARGET ${target} USES ${ARG_USES}
                       PRIVATE_USES ${ARG_PRIVATE_USES})
endfunction()

# What a layer hands on to the layers above it: the ones it uses, not privately, and theirs.
function(_pelmora_layers_handed_on name out)
    get_property(uses GLOBAL PROPERTY PELMORA_LAYER_${name}_USES)
    set(below ${uses})
    foreach(used IN LISTS uses)
        _pelmora_layers_handed_on(${used} further)
        list(APPEND below ${further})
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(${out} "${below}" PARENT_SCOPE)
endfunction()

# The layers a layer may include and link: the ones it uses, privately too, and what those hand on.
function(_pelmora_layers_below name out)
    _pelmora_layers_handed_on(${name} below)
    get_property(private GLOBAL PROPERTY PELMORA_LAYER_${name}_PRIVATE_USES)
    foreach(used IN LISTS private)
        _pelmora_layers_handed_on(${used} further)
        list(APPEND below ${used} ${further})
    endforeach()
    list(REMOVE_DUPLICATES below)
    set(${out} "${below}" PARENT_SCOPE)
endfunction()

function(_pelmora_layer_allowed name out)
    get_property(allowed GLOBAL PROPERTY PELMORA_LAYER_${name}_FOLDER)
    _pelmora_layers_below(${name} below)
    foreach(used IN LISTS below)
        get_property(folder GLOBAL PROPERTY PELMORA_LAYER_${used}_FOLDER)
        list(APPEND allowed ${folder})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# Deferred to the end of the top directory, when every target_link_libraries() has been read.
function(_pelmora_check_layer_links)
    get_property(layers GLOBAL PROPERTY PELMORA_LAYERS)
    foreach(name IN LISTS layers)
        get_property(target GLOBAL PROPERTY PELMORA_LAYER_${name}_TARGET)
        if(target AND TARGET ${target})
            set(layer_of_${target} ${name})
        endif()
        # The installed library's name for the layer (cmake/PelmoraPackage.cmake) counts as it.
        if(TARGET pelmora_package_${name})
            set(layer_of_pelmora_package_${name} ${name})
        endif()
    endforeach()
    set(failures 0)
    foreach(name IN LISTS layers)
        get_property(target GLOBAL PROPERTY PELMORA_LAYER_${name}_TARGET)
        if(NOT target OR NOT TARGET ${target})
            continue()
        endif()
        _pelmora_layers_below(${name} below)
        get_target_property(kind ${target} TYPE)
        set(links)
        if(NOT kind STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        set(linked)
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            string(REGEX REPLACE "::@.*$" "" link "${link}")
            if(TARGET "${link}")
                get_target_property(aliased ${link} ALIASED_TARGET)
                if(aliased)
                    set(link ${aliased})
                endif()
                list(APPEND linked ${link})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES linked)
        foreach(link IN LISTS linked)
            set(used "${layer_of_${link}}")
            if(used AND NOT used STREQUAL name AND NOT used IN_LIST below)
                string(REPLACE ";" ", " shown "${below}")
                if(NOT shown)
                    set(shown "no other layer")
                endif()
                message(SEND_ERROR "${target} links ${link}\n  ${name} may link only ${shown}")
                math(EXPR failures "${failures} + 1")
            endif()
        endforeach()
    endforeach()
    if(failures GREATER 0)
        message(FATAL_ERROR "${failures} link(s) reach a layer above or beside their own")
    endif()
endfunction()

function(pelmora_add_layer_check)
    get_property(layers GLOBAL PROPERTY PELMORA_LAYERS)
    set(rules "${PROJECT_BINARY_DIR}/layer-check/rules.cmake")
    set(content "# Written by cmake/PelmoraLayers.cmake: each layer's files and the folders it may include.\n")
    set(all_files)
    foreach(name IN LISTS layers)
        get_property(folder GLOBAL PROPERTY PELMORA_LAYER_${name}_FOLDER)
        if(NOT folder)
            continue()
        endif()
        file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
                                          ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        _pelmora_layer_allowed(${name} allowed)
        string(APPEND content "list(APPEND layers ${name})\n"
                              "set(${name}_FILES \"${files}\")\n"
                              "set(${name}_ALLOWED \"${allowed}\")\n")
        list(APPEND all_files ${files})
    endforeach()
    file(CONFIGURE OUTPUT ${rules} CONTENT "${content}" @ONLY)
    set(stamp ${PROJECT_BINARY_DIR}/layer-check/passed)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
                -P ${PROJECT_SOURCE_DIR}/cmake/PelmoraLayerCheck.cmake
        DEPENDS ${all_files} ${rules} ${PROJECT_SOURCE_DIR}/cmake/PelmoraLayerCheck.cmake
        COMMENT "Checking that no layer includes a layer above it"
        VERBATIM)
    add_custom_target(pelmora_layer_check_run DEPENDS ${stamp})
    add_dependencies(pelmora_layer_check pelmora_layer_check_run)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _pelmora_check_layer_links)
endfunction()

# Made first, so every layer's target can wait for it; pelmora_add_layer_check() gives it its
# command once all layers are known.
add_custom_target(pelmora_layer_check ALL)
