# The libraries as a package other programs build against:
#   find_package(PelmoraTabCtrl CONFIG REQUIRED)  ->  PelmoraTabCtrl::platform, ::control, ::styles
#   (and each platform layer, ::core, ::gfx, ..., which ::platform gathers)
#   pkg-config --cflags --libs pelmora-tabctrl
# plus PelmoraTabCtrl::rescc and pelmora_add_resources() for embedding a program's resources.
# Inside this tree the same PelmoraTabCtrl:: names are aliases, so the example builds unchanged
# in both places.
include(CMakePackageConfigHelpers)

set(PELMORA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/pelmora)
set(PELMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/PelmoraTabCtrl)

# Every layer is exported (PelmoraTabCtrl::core, ::gfx, ...), since the umbrella targets link them.
set(pelmora_package_targets)
set(pelmora_package_libs)
foreach(layer styles control platform ${PELMORA_PLATFORM_LAYERS}) # link order: users before bases
    if(TARGET pelmora_${layer})
        add_library(PelmoraTabCtrl::${layer} ALIAS pelmora_${layer})
        set_target_properties(pelmora_${layer} PROPERTIES EXPORT_NAME ${layer})
        list(APPEND pelmora_package_targets pelmora_${layer})
        get_target_property(kind pelmora_${layer} TYPE)
        if(kind STREQUAL "STATIC_LIBRARY")
            string(APPEND pelmora_package_libs " -lpelmora_${layer}")
        endif()
    endif()
endforeach()
if(TARGET pelmora-rescc)
    add_executable(PelmoraTabCtrl::rescc ALIAS pelmora-rescc)
    set_target_properties(pelmora-rescc PROPERTIES EXPORT_NAME rescc)
    list(APPEND pelmora_package_targets pelmora-rescc)
endif()

install(TARGETS ${pelmora_package_targets}
    EXPORT PelmoraTabCtrlTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${PELMORA_INSTALL_INCLUDEDIR})

# Headers keep their folders, so "platform/core/CWnd.h" reads the same inside and outside the
# tree. Everything a program may include is installed; of the control only its public header
# (its implementation record, PelmoraTabCtrlPrivate.h, and its helpers stay behind).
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
# moved as a whole.
set(PELMORA_PC_REQUIRES "cairo pangocairo pango fontconfig libpng")
if(PELMORA_WITH_SDL_BACKEND)
    string(APPEND PELMORA_PC_REQUIRES " sdl2")
endif()
if(PELMORA_WITH_ATK_BRIDGE)
    string(APPEND PELMORA_PC_REQUIRES " atk atk-bridge-2.0 gio-2.0")
endif()
string(STRIP "${pelmora_package_libs}" PELMORA_PC_LIBS)
file(RELATIVE_PATH PELMORA_PC_TO_PREFIX
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PELMORA_PC_TO_PREFIX "${PELMORA_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/pelmora-tabctrl.pc.in
               ${PROJECT_BINARY_DIR}/package/pelmora-tabctrl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/pelmora-tabctrl.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
