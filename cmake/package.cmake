# Hoopforge: what cpack puts in the Debian packages, and their control fields
# The Debian package, made by `cpack -G DEB` in a build that scripts/package.sh
# configures with HOOPFORGE_DEBIAN_PACKAGE=ON (programs in /usr/games).

if(HOOPFORGE_DEBIAN_PACKAGE)
    set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_folder})
    # The package is native, made here from our own tree, so its changelog is
    # changelog.gz, compressed the reproducible way: best, no name or time.
    set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${changelog}
        COMMAND gzip -9n < ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
    add_custom_target(changelog ALL DEPENDS ${changelog})
    install(FILES ${changelog} DESTINATION ${doc_folder})
    if(HOOPFORGE_PYTHON)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-${PROJECT_NAME} COMPONENT python)
    endif()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${HOOPFORGE_VENDOR})
set(CPACK_PACKAGE_CONTACT "${HOOPFORGE_VENDOR} <hoopforge@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invents college basketball prospects")
set(CPACK_PACKAGE_DESCRIPTION [[
Hoopforge invents college basketball prospects. Press Randomize and a new
prospect appears in its window: name, college and logo, height, age and
class, weight, and a full season of statistics with per-game figures.

Beside the window, hoopforge-cli writes whole draft classes: CSV for
spreadsheets, JSON or JSON lines for scripts, or a Basketball GM league
file that the game takes as a custom draft class. The same seed gives the
same prospects on every machine and in every later version.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face the window's captions were measured in (fontconfig's Arial); a
# fresh Debian has DejaVu alone. Added to what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# With the Python package, two binary packages: hoopforge, and python3-hoopforge,
# which takes the logos from hoopforge and its Python from the Python it was built for.
if(HOOPFORGE_PYTHON)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL hoopforge python)
    set(CPACK_DEBIAN_HOOPFORGE_PACKAGE_NAME ${PROJECT_NAME})
    # Both packages' synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY, which cpack
    # puts before each description.
    set(CPACK_COMPONENT_HOOPFORGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-${PROJECT_NAME})
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_COMPONENT_PYTHON_DESCRIPTION [[This is the Python 3 module hoopforge. It makes Hoopforge's invented
college basketball prospects in Python: one prospect as a dict, a whole
draft class as NumPy columns or a pandas DataFrame, made on several
threads, and the files that hoopforge-cli writes. hoopforge.dask makes a
class as a Dask DataFrame, one task a shard, for a Dask cluster. The same
seed gives the same prospects as hoopforge-cli.]])
    set(python_abi "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}.99)")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${PROJECT_NAME} (= ${PROJECT_VERSION}), ${python_abi}, python3-numpy")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pandas)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
endif()

set(CPACK_HOOPFORGE_DEBIAN_PACKAGE ${HOOPFORGE_DEBIAN_PACKAGE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-check-layout.cmake)

include(CPack)
