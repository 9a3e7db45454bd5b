# siparis_options: the warnings and definitions every library and program of the project is built with.
# Each target links it (PRIVATE); siparis_check_options() at the end of the top-level CMakeLists.txt
# stops the configure step when one does not.
option(SIPARIS_WERROR "Treat compiler warnings as errors (scripts/test turns it on)" OFF)

add_library(siparis_options INTERFACE)
target_compile_definitions(siparis_options INTERFACE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
if(MSVC)
    # C4100: unreferenced parameter, as -Wno-unused-parameter below. The sources are UTF-8.
    target_compile_options(siparis_options INTERFACE /W4 /wd4100 /utf-8 /permissive- /Zc:__cplusplus
        $<$<BOOL:${SIPARIS_WERROR}>:/WX>)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # The column tables initialise their rows by position and leave the trailing members at their
    # declared defaults on purpose, which -Wmissing-field-initializers (part of -Wextra) reports.
    target_compile_options(siparis_options INTERFACE -Wall -Wextra -Wno-unused-parameter
        -Wno-missing-field-initializers $<$<BOOL:${SIPARIS_WERROR}>:-Werror>)
endif()
if(WIN32)
    # windows.h (through the ODBC headers) would otherwise define min and max as macros.
    target_compile_definitions(siparis_options INTERFACE NOMINMAX)
endif()

# Every library and program below the top folder links siparis_options.
function(siparis_check_options)
    set(missing "")
    set(folders "${CMAKE_SOURCE_DIR}")
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            # Object libraries are left out: Qt makes them for the resources of static libraries.
            if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
                get_target_property(links ${target} LINK_LIBRARIES)
                if(NOT "siparis_options" IN_LIST links)
                    list(APPEND missing "${target}")
                endif()
            endif()
        endforeach()
    endwhile()
    if(missing)
        message(FATAL_ERROR "These targets do not link siparis_options: ${missing}")
    endif()
endfunction()
