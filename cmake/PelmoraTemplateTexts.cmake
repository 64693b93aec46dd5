# cmake -DOUTPUT=<file.cpp> -DTEMPLATES=<file|...> -P PelmoraTemplateTexts.cmake
# Writes every text of the dialog and menu templates (captions, controls' and menu entries'
# texts; not fonts, not the empty ones, not the popups' names, which never show) as a
# Template("...") call that xgettext extracts, with a comment naming the template. The
# templates quote as C does, so the texts go over as they are written.
set(out "// Made by PelmoraTemplateTexts.cmake; the texts of the templates, for xgettext.\n")
string(REPLACE "|" ";" TEMPLATES "${TEMPLATES}")
foreach(template IN LISTS TEMPLATES)
    get_filename_component(name ${template} NAME)
    file(STRINGS ${template} lines ENCODING UTF-8)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(caption|control[ \t]+[-0-9]+[ \t]+[A-Za-z0-9_]+|item[ \t]+[0-9]+)[ \t]+(\"([^\"\\\\]|\\\\.)*\")")
            set(text "${CMAKE_MATCH_2}")
            if(NOT text STREQUAL "\"\"")
                string(APPEND out "// TRANSLATORS: ${name}\nTemplate(${text});\n")
            endif()
        endif()
    endforeach()
endforeach()
file(WRITE ${OUTPUT} "${out}")
