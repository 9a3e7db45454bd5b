# The libraries outside Qt, found through CMake packages where they ship one and otherwise by their
# headers and libraries, so that a Windows build needs no pkg-config. Each ends as an imported target:
# SQLite::SQLite3, ODBC::ODBC, siparis::xlsxwriter, OpenSSL::Crypto, CURL::libcurl, Qt6Keychain::Qt6Keychain.
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(Qt6Keychain REQUIRED)
find_package(SQLite3 REQUIRED)
if(WIN32)
    # The ODBC driver manager is part of Windows.
    add_library(siparis::odbc INTERFACE IMPORTED)
    target_link_libraries(siparis::odbc INTERFACE odbc32)
else()
    find_package(ODBC REQUIRED)
    add_library(siparis::odbc ALIAS ODBC::ODBC)
endif()

# libxlsxwriter ships no CMake package: pkg-config where there is one, its header and library elsewhere.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(XLSXWRITER QUIET IMPORTED_TARGET xlsxwriter)
endif()
if(TARGET PkgConfig::XLSXWRITER)
    add_library(siparis::xlsxwriter ALIAS PkgConfig::XLSXWRITER)
else()
    find_path(XLSXWRITER_INCLUDE_DIR xlsxwriter.h)
    find_library(XLSXWRITER_LIBRARY NAMES xlsxwriter libxlsxwriter)
    if(NOT XLSXWRITER_INCLUDE_DIR OR NOT XLSXWRITER_LIBRARY)
        message(FATAL_ERROR "libxlsxwriter not found: set XLSXWRITER_INCLUDE_DIR (the folder of xlsxwriter.h) "
                            "and XLSXWRITER_LIBRARY, or CMAKE_PREFIX_PATH to where it is installed")
    endif()
    add_library(siparis::xlsxwriter UNKNOWN IMPORTED)
    set_target_properties(siparis::xlsxwriter PROPERTIES
        IMPORTED_LOCATION "${XLSXWRITER_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${XLSXWRITER_INCLUDE_DIR}")
endif()

# Windows finds a program's DLLs on PATH. Beside Qt's own folder, CTest puts these on the tests' PATH
# (SiparisTest.cmake): for each library found above, its folder and the bin folder next to it.
if(WIN32)
    set(dll_folders "")
    foreach(library IN LISTS SQLite3_LIBRARIES XLSXWRITER_LIBRARY XLSXWRITER_LINK_LIBRARIES OPENSSL_CRYPTO_LIBRARY
                             CURL_LIBRARIES)
        if(library AND EXISTS "${library}")
            cmake_path(GET library PARENT_PATH folder)
            list(APPEND dll_folders "${folder}" "${folder}/../bin")
        endif()
    endforeach()
    if(TARGET Qt6Keychain::Qt6Keychain)
        get_target_property(keychain Qt6Keychain::Qt6Keychain LOCATION)
        if(keychain)
            cmake_path(GET keychain PARENT_PATH folder)
            list(APPEND dll_folders "${folder}" "${folder}/../bin")
        endif()
    endif()
    set(SIPARIS_EXTRA_DLL_FOLDERS "" CACHE STRING "More folders for the tests' PATH, where other DLLs live (Windows)")
    list(APPEND dll_folders ${SIPARIS_EXTRA_DLL_FOLDERS})
    list(REMOVE_DUPLICATES dll_folders)
    set(SIPARIS_TEST_DLL_FOLDERS "${dll_folders}")
endif()
