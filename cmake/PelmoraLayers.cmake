# The layers and the one rule between them: a layer includes only its own folder and the
# folders of the layers it uses, and links only those layers.
#
#   pelmora_add_layer(<name> FOLDER <folder> [USES <layer>...] [EXCLUDE <file>...])
#       builds <folder>/*.cpp into the static library pelmora_<name> (an interface library when
#       the folder has headers only), linked to pelmora_<layer> for each layer it uses.
#   pelmora_layer_rule(<name> [FOLDER <folder>] [USES <layer>...])
#       only states the rule, for a layer whose target is made otherwise (the demo's library,
#       the platform umbrella).
#   pelmora_add_layer_check()
#       once, after every layer: the build step that enforces the rule.
#
# Every header is reached from the top of the tree ("platform/core/CWnd.h"), which is also the
# installed layout, so the compiler alone would find a header of any layer. The check makes an
# upward include fail the build instead: it reads each layer's sources, and a quoted include
# of a folder the layer may not use stops the build with the file, the include and what the
# layer may use. It runs again whenever a source changes and takes a fraction of a second.
# Includes without a folder (a generated header such as "PelmoraVersion.h") are not layered.

function(pelmora_layer_rule name)
    cmake_parse_arguments(ARG "" "FOLDER" "USES" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY PELMORA_LAYERS ${name})
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_FOLDER "${ARG_FOLDER}")
    set_property(GLOBAL PROPERTY PELMORA_LAYER_${name}_USES "${ARG_USES}")
endfunction()

function(pelmora_add_layer name)
    cmake_parse_arguments(ARG "" "FOLDER" "USES;EXCLUDE" ${ARGN})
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
    if(sources)
        add_dependencies(${target} pelmora_layer_check)
    endif()
    pelmora_layer_rule(${name} FOLDER ${ARG_FOLDER} USES ${ARG_USES})
endfunction()

# The folders a layer may include: its own and, through the layers it uses, theirs.
function(_pelmora_layer_allowed name out)
    get_property(folder GLOBAL PROPERTY PELMORA_LAYER_${name}_FOLDER)
    get_property(uses GLOBAL PROPERTY PELMORA_LAYER_${name}_USES)
    set(allowed ${folder})
    foreach(used IN LISTS uses)
        _pelmora_layer_allowed(${used} below)
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set(${out} "${allowed}" PARENT_SCOPE)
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
endfunction()

# Made first, so every layer's target can wait for it; pelmora_add_layer_check() gives it its
# command once all layers are known.
add_custom_target(pelmora_layer_check ALL)
