# Hoopforge: cpack's check that the Debian package comes from a Debian package's build
# Read by cpack for each generator: a Debian package of a plain build would put
# a game's programs in /usr/bin, so it is refused.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_HOOPFORGE_DEBIAN_PACKAGE)
    message(FATAL_ERROR "The Debian package needs a build configured with -DHOOPFORGE_DEBIAN_PACKAGE=ON: "
        "run scripts/package.sh")
endif()
