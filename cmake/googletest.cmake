# Hoopforge: where the tests' GoogleTest comes from
# GoogleTest: Debian's prebuilt library, or, where that cannot link (libc++,
# Windows), built here from the sources Debian's googletest package ships.
if(hoopforge_prebuilt_libraries)
    set(from_source OFF)
else()
    set(from_source ON)
endif()
option(HOOPFORGE_GTEST_FROM_SOURCE "Build GoogleTest from its sources instead of using the installed library" ${from_source})
set(HOOPFORGE_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources (Debian package googletest)")

if(HOOPFORGE_GTEST_FROM_SOURCE)
    if(NOT EXISTS ${HOOPFORGE_GTEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${HOOPFORGE_GTEST_SOURCE} (Debian package googletest)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${HOOPFORGE_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
