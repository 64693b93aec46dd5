# The translations: one gettext domain for the library's own texts (pelmora-tabctrl) and one
# for the demo's (pelmora-demo), each a folder po/<domain>/ holding <language>.po and the
# template <domain>.pot.
#   - every <language>.po is compiled by msgfmt into <build>/share/locale/<language>/LC_MESSAGES,
#     the same layout as the installed share/locale, where the library looks when it runs
#     uninstalled, and installed with the library (the demo's with the demo);
#   - <build>/po/<domain>.pot is made by xgettext from the domain's sources and the texts of
#     its dialog and menu templates; the test PotIsCurrent fails when po/<domain>/<domain>.pot
#     differs from it (the creation date aside): copy it over and merge the catalogs with
#     msgmerge after changing a text.
find_program(PELMORA_MSGFMT msgfmt REQUIRED)
find_program(PELMORA_XGETTEXT xgettext REQUIRED)

set(PELMORA_LANGUAGES de fr es ar he)
add_custom_target(pelmora_translations ALL)

# pelmora_add_text_domain(<domain> [COMPONENT <component>] KEYWORDS <kw>... SOURCES <file>...
#                         [TEMPLATES <file>...])
function(pelmora_add_text_domain domain)
    cmake_parse_arguments(ARG "" "COMPONENT" "KEYWORDS;SOURCES;TEMPLATES" ${ARGN})
    set(outputs)
    foreach(language IN LISTS PELMORA_LANGUAGES)
        set(po ${PROJECT_SOURCE_DIR}/po/${domain}/${language}.po)
        set(mo ${PELMORA_BUILD_LOCALEDIR}/${language}/LC_MESSAGES/${domain}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${PELMORA_BUILD_LOCALEDIR}/${language}/LC_MESSAGES
            COMMAND ${PELMORA_MSGFMT} --check -o ${mo} ${po}
            DEPENDS ${po}
            COMMENT "Compiling the ${language} catalog of ${domain}"
        VERBATIM)
        list(APPEND outputs ${mo})
        if(ARG_COMPONENT)
            install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES
                    COMPONENT ${ARG_COMPONENT})
        else()
            install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
        endif()
    endforeach()

    # The templates' texts as calls xgettext reads, each with the template's file name.
    set(strings ${PROJECT_BINARY_DIR}/po/${domain}-templates.cpp)
    string(REPLACE ";" "|" templates "${ARG_TEMPLATES}")
    add_custom_command(OUTPUT ${strings}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${strings} "-DTEMPLATES=${templates}"
                -P ${PROJECT_SOURCE_DIR}/cmake/PelmoraTemplateTexts.cmake
        DEPENDS ${ARG_TEMPLATES} ${PROJECT_SOURCE_DIR}/cmake/PelmoraTemplateTexts.cmake
        COMMENT "Gathering the template texts of ${domain}"
        VERBATIM)
    set(keywords)
    foreach(keyword IN LISTS ARG_KEYWORDS)
        list(APPEND keywords --keyword=${keyword})
    endforeach()
    file(RELATIVE_PATH strings_from_binary ${PROJECT_BINARY_DIR} ${strings})
    set(pot ${PROJECT_BINARY_DIR}/po/${domain}.pot)
    # Run from the source tree on paths relative to it; without locations, so the template is
    # the same whichever build folder makes it.
    add_custom_command(OUTPUT ${pot}
        COMMAND ${PELMORA_XGETTEXT} --from-code=UTF-8 --language=C++ --sort-output --no-location
                --add-comments=TRANSLATORS: --package-name=${domain} --package-version=${PROJECT_VERSION}
                ${keywords} --keyword=Template
                -o ${pot} ${ARG_SOURCES} ${strings}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DEPENDS ${ARG_SOURCES} ${strings}
        COMMENT "Extracting the texts of ${domain}"
        VERBATIM)
    list(APPEND outputs ${pot})
    add_custom_target(pelmora_translations_${domain} DEPENDS ${outputs})
    add_dependencies(pelmora_translations pelmora_translations_${domain})
    if(PELMORA_TESTS)
        add_test(NAME PotIsCurrent.${domain}
            COMMAND ${CMAKE_COMMAND} -DBUILT=${pot} -DCOMMITTED=${PROJECT_SOURCE_DIR}/po/${domain}/${domain}.pot
                    -P ${PROJECT_SOURCE_DIR}/cmake/PelmoraPotCheck.cmake)
    endif()
endfunction()

file(GLOB_RECURSE library_text_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/control/*.cpp ${PROJECT_SOURCE_DIR}/styles/*.cpp)
list(SORT library_text_sources)
pelmora_add_text_domain(pelmora-tabctrl KEYWORDS Library SOURCES ${library_text_sources})

file(GLOB demo_text_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/demo/*.cpp)
list(SORT demo_text_sources)
file(GLOB demo_templates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/res/*.txt)
list(SORT demo_templates)
pelmora_add_text_domain(pelmora-demo COMPONENT demo KEYWORDS Tr N_ SOURCES ${demo_text_sources}
                        TEMPLATES ${demo_templates})
