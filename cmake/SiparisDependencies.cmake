# The libraries outside Qt, found through CMake packages where they ship one and otherwise by their
# headers and libraries, so that a Windows build needs no pkg-config. Each ends as an imported target:
# SQLite::SQLite3, ODBC::ODBC, siparis::xlsxwriter, siparis::minizip, siparis::freexl, OpenSSL::Crypto,
# CURL::libcurl, Qt6Keychain::Qt6Keychain.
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

# Libraries that ship no CMake package: pkg-config where there is one, their header and library
# elsewhere (NAME_INCLUDE_DIR and NAME_LIBRARY can name them). Each ends as siparis::<target>.
find_package(PkgConfig QUIET)
function(siparis_find_plain_library target package header)
    string(TOUPPER "${target}" name)
    if(PkgConfig_FOUND)
        pkg_check_modules(${name} QUIET IMPORTED_TARGET ${package})
    endif()
    if(TARGET PkgConfig::${name})
        add_library(siparis::${target} ALIAS PkgConfig::${name})
        return()
    endif()
    find_path(${name}_INCLUDE_DIR ${header})
    find_library(${name}_LIBRARY NAMES ${ARGN})
    if(NOT ${name}_INCLUDE_DIR OR NOT ${name}_LIBRARY)
        message(FATAL_ERROR "${package} not found: set ${name}_INCLUDE_DIR (the folder of ${header}) "
                            "and ${name}_LIBRARY, or CMAKE_PREFIX_PATH to where it is installed")
    endif()
    add_library(siparis::${target} UNKNOWN IMPORTED GLOBAL)
    set_target_properties(siparis::${target} PROPERTIES
        IMPORTED_LOCATION "${${name}_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}")
    set(${name}_LIBRARY "${${name}_LIBRARY}" PARENT_SCOPE)
endfunction()

siparis_find_plain_library(xlsxwriter xlsxwriter xlsxwriter.h xlsxwriter libxlsxwriter)
# Reading workbooks: .xlsx through minizip (the zip library libxlsxwriter uses too), .xls through FreeXL.
siparis_find_plain_library(minizip minizip minizip/unzip.h minizip libminizip)
siparis_find_plain_library(freexl freexl freexl.h freexl libfreexl)

# Windows finds a program's DLLs on PATH. Beside Qt's own folder, CTest puts these on the tests' PATH
# (SiparisTest.cmake): for each library found above, its folder and the bin folder next to it.
if(WIN32)
    set(dll_folders "")
    foreach(library IN LISTS SQLite3_LIBRARIES XLSXWRITER_LIBRARY XLSXWRITER_LINK_LIBRARIES MINIZIP_LIBRARY
                             MINIZIP_LINK_LIBRARIES FREEXL_LIBRARY FREEXL_LINK_LIBRARIES OPENSSL_CRYPTO_LIBRARY CURL_LIBRARIES)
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
