# Hoopforge: Debian's header-only libraries as the page's build sees them
# The page's build (Emscripten) uses Debian's header-only libraries, but may
# not search /usr/include, which holds the host's C library too: a folder of
# links to just those headers stands in for it.
set(hoopforge_web_headers ${PROJECT_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${hoopforge_web_headers})
foreach(header IN ITEMS fmt fast_float nlohmann)
    if(NOT EXISTS /usr/include/${header})
        message(FATAL_ERROR "/usr/include/${header} is missing (scripts/build-web.sh installs the packages)")
    endif()
    file(CREATE_LINK /usr/include/${header} ${hoopforge_web_headers}/${header} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${hoopforge_web_headers})
set(HOOPFORGE_FAST_FLOAT_INCLUDE ${hoopforge_web_headers} CACHE PATH "fast_float's headers" FORCE)
set(HOOPFORGE_FMT_INCLUDE ${hoopforge_web_headers} CACHE PATH "fmt's headers" FORCE)

# nlohmann_json is header-only: its target, with the headers above.
file(WRITE ${hoopforge_web_headers}/cmake/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
    "    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
    "endif()\n")
set(nlohmann_json_DIR ${hoopforge_web_headers}/cmake CACHE PATH "nlohmann_json's package file" FORCE)
