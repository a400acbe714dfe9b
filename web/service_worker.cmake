# Hoopforge: writes the site's service worker from its template, with the site's files and their version
#     cmake -D site=DIR -D files=NAMES -D template=FILE -P service_worker.cmake
# The template with the list of the site's files (their names in DIR, a CMake
# list) and a version made from their contents, so that a new build, and only
# a build that changes a file, gives the browsers a new worker and a new cache.
set(digests "")
set(HOOPFORGE_SITE_FILES "")
foreach(name IN LISTS files)
    file(SHA256 ${site}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
    string(APPEND HOOPFORGE_SITE_FILES "\n    '${name}',")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 HOOPFORGE_SITE_VERSION)
configure_file(${template} ${site}/sw.js @ONLY)
