# The library other programs build against, and its installation:
#   libpelmora-tabctrl: every layer's objects (the platform, the control, the styles) in one
#   library, shared with the SONAME libpelmora-tabctrl.so.<PELMORA_SOVERSION> by default or a
#   static archive with -DPELMORA_SHARED=OFF, carrying the control's default pictures.
#   find_package(PelmoraTabCtrl CONFIG REQUIRED)  ->  PelmoraTabCtrl::tabctrl, the library; the
#   layer names PelmoraTabCtrl::platform, ::control, ::styles, ::core, ::gfx, ... all name it
#   pkg-config --cflags --libs pelmora-tabctrl
# plus PelmoraTabCtrl::rescc and pelmora_add_resources() for embedding a program's resources.
# Inside this tree the same PelmoraTabCtrl:: names are aliases, so the example builds unchanged
# in both places and links the library as a program outside does.
#
# The layers' own static archives (pelmora_core, ...) stay inside the tree, for the tests and
# benchmarks that reach the internals the shared library hides.
include(CMakePackageConfigHelpers)

# The SONAME's number: raised with every change of the binary interface that breaks programs
# built before it (tools/abi/check-abi.sh tells).
set(PELMORA_SOVERSION 0)

set(PELMORA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/pelmora)
set(PELMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/PelmoraTabCtrl)

set(pelmora_objects)
set(pelmora_layer_names)
foreach(layer styles control platform ${PELMORA_PLATFORM_LAYERS})
    if(TARGET pelmora_${layer})
        list(APPEND pelmora_layer_names ${layer})
        get_target_property(kind pelmora_${layer} TYPE)
        if(kind STREQUAL "STATIC_LIBRARY")
            list(APPEND pelmora_objects $<TARGET_OBJECTS:pelmora_${layer}>)
        endif()
    endif()
endforeach()

if(PELMORA_SHARED)
    add_library(pelmora_tabctrl SHARED ${pelmora_objects})
else()
    add_library(pelmora_tabctrl STATIC ${pelmora_objects})
endif()
add_library(PelmoraTabCtrl::tabctrl ALIAS pelmora_tabctrl)
set_target_properties(pelmora_tabctrl PROPERTIES
    OUTPUT_NAME pelmora-tabctrl
    EXPORT_NAME tabctrl
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PELMORA_SOVERSION})
target_include_directories(pelmora_tabctrl PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PELMORA_GENERATED_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${PELMORA_INSTALL_INCLUDEDIR}>)
target_compile_features(pelmora_tabctrl PUBLIC cxx_std_20)
# The public headers include cairo's and Pango's; the rest is the library's own business
# (a static archive's users link it too, which CMake and pkg-config see to).
target_link_libraries(pelmora_tabctrl PUBLIC PkgConfig::CAIRO PkgConfig::PANGO
                                      PRIVATE PkgConfig::PNG)
if(PELMORA_WITH_SDL_BACKEND)
    target_link_libraries(pelmora_tabctrl PRIVATE PkgConfig::SDL2)
endif()
if(PELMORA_WITH_ATK_BRIDGE)
    target_link_libraries(pelmora_tabctrl PRIVATE PkgConfig::ATK_BRIDGE)
endif()
# The library's own calls of its exported functions are bound inside it at link time
# (-Bsymbolic-functions): two thirds fewer symbol lookups when a program starts.
if(PELMORA_SHARED)
    target_link_options(pelmora_tabctrl PRIVATE
        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/pelmora-tabctrl.map -Wl,-Bsymbolic-functions)
    set_property(TARGET pelmora_tabctrl APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/pelmora-tabctrl.map)
    # An undefined symbol fails the link of the library, not of the first program using it.
    if(NOT PELMORA_SANITIZE)
        target_link_options(pelmora_tabctrl PRIVATE -Wl,--no-undefined)
    endif()
endif()

# The layer names, each the whole library, for programs written against the layers.
set(pelmora_package_targets pelmora_tabctrl)
foreach(layer IN LISTS pelmora_layer_names)
    add_library(pelmora_package_${layer} INTERFACE)
    target_link_libraries(pelmora_package_${layer} INTERFACE pelmora_tabctrl)
    set_target_properties(pelmora_package_${layer} PROPERTIES EXPORT_NAME ${layer})
    add_library(PelmoraTabCtrl::${layer} ALIAS pelmora_package_${layer})
    list(APPEND pelmora_package_targets pelmora_package_${layer})
endforeach()
if(TARGET pelmora-rescc)
    add_executable(PelmoraTabCtrl::rescc ALIAS pelmora-rescc)
    set_target_properties(pelmora-rescc PROPERTIES EXPORT_NAME rescc)
    list(APPEND pelmora_package_targets pelmora-rescc)
endif()

install(TARGETS ${pelmora_package_targets}
    EXPORT PelmoraTabCtrlTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Headers keep their folders, so "platform/core/CWnd.h" reads the same inside and outside the
# tree. Everything a program may include is installed; of the control only its public headers,
# the control and the optional drawing and notification interfaces of its collapse button (its
# implementation record, PelmoraTabCtrlPrivate.h, and its helpers such as the flyout stay behind).
set(pelmora_header_folders platform/base platform/core platform/gfx platform/image platform/res platform/app
                           platform/widgets platform/backend/headless styles)
foreach(folder IN LISTS pelmora_header_folders)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    if(headers)
        install(FILES ${headers} DESTINATION ${PELMORA_INSTALL_INCLUDEDIR}/${folder})
    endif()
endforeach()
if(PELMORA_WITH_SDL_BACKEND AND EXISTS ${PROJECT_SOURCE_DIR}/platform/backend/sdl/SdlBackend.h)
    # SdlBackend.h is what a program includes to open real windows; the helper headers it
    # reaches hold no SDL types, so programs need no SDL include path.
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/backend/sdl/*.h)
    install(FILES ${headers} DESTINATION ${PELMORA_INSTALL_INCLUDEDIR}/platform/backend/sdl)
endif()
if(PELMORA_WITH_ATK_BRIDGE)
    # What starts the bridge; its other headers hold ATK types and stay behind.
    install(FILES ${PROJECT_SOURCE_DIR}/platform/atk/AtkBridge.h DESTINATION ${PELMORA_INSTALL_INCLUDEDIR}/platform/atk)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/control/PelmoraTabCtrl.h
              ${PROJECT_SOURCE_DIR}/control/PelmoraTabCtrlCollapseDraw.h
              ${PROJECT_SOURCE_DIR}/control/PelmoraTabCtrlCollapseNotify.h
        DESTINATION ${PELMORA_INSTALL_INCLUDEDIR}/control)
install(FILES ${PELMORA_GENERATED_INCLUDE_DIR}/PelmoraVersion.h
        DESTINATION ${PELMORA_INSTALL_INCLUDEDIR})

# CMake package: targets, version check, and the dependencies found again on the user's side.
install(EXPORT PelmoraTabCtrlTargets
    NAMESPACE PelmoraTabCtrl::
    DESTINATION ${PELMORA_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PelmoraTabCtrlConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/PelmoraTabCtrlConfig.cmake
    INSTALL_DESTINATION ${PELMORA_INSTALL_CMAKEDIR})
# Before 1.0 a new minor version may change the interface, so only the same minor matches.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/PelmoraTabCtrlConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/package/PelmoraTabCtrlConfig.cmake
    ${PROJECT_BINARY_DIR}/package/PelmoraTabCtrlConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/PelmoraResources.cmake
    DESTINATION ${PELMORA_INSTALL_CMAKEDIR})

# pkg-config: the prefix is found from the .pc file's own place, so the installed tree can be
# moved as a whole. The public headers need cairo's and Pango's flags; the other libraries
# only the link of the static archive needs.
set(PELMORA_PC_REQUIRES "cairo pangocairo pango fontconfig")
set(PELMORA_PC_REQUIRES_PRIVATE "libpng")
if(PELMORA_WITH_SDL_BACKEND)
    string(APPEND PELMORA_PC_REQUIRES_PRIVATE " sdl2")
endif()
if(PELMORA_WITH_ATK_BRIDGE)
    string(APPEND PELMORA_PC_REQUIRES_PRIVATE " atk atk-bridge-2.0 gio-2.0")
endif()
# A static archive's users link those too, as the shared libraries they are: named under
# Requires, so plain --libs gives them (--static would ask for every library's own archive).
if(NOT PELMORA_SHARED)
    string(APPEND PELMORA_PC_REQUIRES " ${PELMORA_PC_REQUIRES_PRIVATE}")
    set(PELMORA_PC_REQUIRES_PRIVATE "")
endif()
file(RELATIVE_PATH PELMORA_PC_TO_PREFIX
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PELMORA_PC_TO_PREFIX "${PELMORA_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/pelmora-tabctrl.pc.in
               ${PROJECT_BINARY_DIR}/package/pelmora-tabctrl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/pelmora-tabctrl.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
