# Shared settings for every target of the project.

function(tomaril_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wold-style-cast -Wcast-align -Woverloaded-virtual)
    if(TOMARIL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_FOREACH)
endfunction()

# Program code spells out every conversion between 8-bit text and QString.
function(tomaril_strict_strings target)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# tomaril_library(name SOURCES ... LIBS ...): a static library under src/libs or src/<folder>.
function(tomaril_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(tomaril_${name} STATIC ${ARG_SOURCES})
    add_library(tomaril::${name} ALIAS tomaril_${name})
    set_target_properties(tomaril_${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    target_include_directories(tomaril_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/libs ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tomaril_${name} PUBLIC ${ARG_LIBS})
    tomaril_warnings(tomaril_${name})
    tomaril_strict_strings(tomaril_${name})
endfunction()

# tomaril_test(name SOURCES ... LIBS ...): one QtTest binary, run headless with the locale pinned.
function(tomaril_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    tomaril_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;TZ=America/Sao_Paulo;CUPS_SERVER=/nonexistent/cups.sock"
        TIMEOUT 300)
endfunction()
