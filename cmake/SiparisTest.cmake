# siparis_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable per subject, run by CTest offscreen with a UTF-8 C locale.
function(siparis_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test siparis_options ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 300)
    if(WIN32)
        # No rpath on Windows: the tests find Qt's and the libraries' DLLs on PATH.
        set(path_changes "PATH=path_list_prepend:$<SHELL_PATH:$<TARGET_FILE_DIR:Qt6::Core>>")
        foreach(folder IN LISTS SIPARIS_TEST_DLL_FOLDERS)
            cmake_path(NATIVE_PATH folder NORMALIZE native)
            list(APPEND path_changes "PATH=path_list_prepend:${native}")
        endforeach()
        set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${path_changes}")
    endif()
endfunction()
