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
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The Hoopforge developers")
set(CPACK_PACKAGE_CONTACT "The Hoopforge developers <hoopforge@example.invalid>")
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_HOOPFORGE_DEBIAN_PACKAGE ${HOOPFORGE_DEBIAN_PACKAGE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-check-layout.cmake)

include(CPack)
