# cmake -DBUILT=<made.pot> -DCOMMITTED=<tree.pot> -P PelmoraPotCheck.cmake
# Fails when the committed template is not the one the build makes, the creation date aside.
cmake_minimum_required(VERSION 3.25)
foreach(which BUILT COMMITTED)
    if(NOT EXISTS "${${which}}")
        message(FATAL_ERROR "${${which}} is missing")
    endif()
    file(STRINGS "${${which}}" lines_${which} ENCODING UTF-8)
    list(FILTER lines_${which} EXCLUDE REGEX "^\"POT-Creation-Date:")
endforeach()
if(NOT lines_BUILT STREQUAL lines_COMMITTED)
    message(FATAL_ERROR "${COMMITTED} is not current: copy ${BUILT} over it and msgmerge the catalogs")
endif()
