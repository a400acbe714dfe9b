# Hoopforge: the Windows downloads, the installer and the zip
# Both are made by the target windows_packages (built with the rest):
# hoopforge-<version>-setup.exe, by NSIS's makensis (Debian package nsis),
# which holds the uninstaller made the same way, and
# hoopforge-<version>-windows.zip, which holds the same files but that.

find_program(HOOPFORGE_MAKENSIS makensis DOC "NSIS's makensis (Debian package nsis), which makes the installer")
if(NOT HOOPFORGE_MAKENSIS)
    message(NOTICE "makensis was not found (Debian package nsis): no Windows installer nor zip")
else()
    set(HOOPFORGE_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/hoopforge-${PROJECT_VERSION}-setup.exe)
    set(HOOPFORGE_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/hoopforge-${PROJECT_VERSION}-windows.zip)
    set(folder hoopforge-${PROJECT_VERSION})
    set(stage ${PROJECT_BINARY_DIR}/windows-package/${folder})
    set(logos ${HOOPFORGE_LOGOS})

    # The files as installed: the programs, stripped, the logos beside them in
    # schools\ (where they find them), and the licence.
    add_custom_command(OUTPUT ${stage}.stamp
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/schools
        COMMAND ${CMAKE_STRIP} --strip-all -o ${stage}/hoopforge.exe $<TARGET_FILE:hoopforge>
        COMMAND ${CMAKE_STRIP} --strip-all -o ${stage}/hoopforge-cli.exe $<TARGET_FILE:hoopforge-cli>
        COMMAND ${CMAKE_COMMAND} -E copy ${logos} ${stage}/schools
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
        COMMAND ${CMAKE_COMMAND} -E touch ${stage}.stamp
        DEPENDS hoopforge hoopforge-cli ${logos} ${PROJECT_SOURCE_DIR}/LICENSE VERBATIM)

    add_custom_command(OUTPUT ${HOOPFORGE_WINDOWS_ZIP}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${HOOPFORGE_WINDOWS_ZIP}
        COMMAND ${CMAKE_COMMAND} -E tar cf ${HOOPFORGE_WINDOWS_ZIP} --format=zip ${folder}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/windows-package
        DEPENDS ${stage}.stamp VERBATIM)

    # The installer names each logo, to install it and to remove it again.
    set(logo_files)
    set(logo_deletes)
    foreach(logo IN LISTS logos)
        cmake_path(GET logo FILENAME name)
        string(APPEND logo_files "    File \"${stage}/schools/${name}\"\n")
        string(APPEND logo_deletes "    Delete \"$INSTDIR\\schools\\${name}\"\n")
    endforeach()
    set(setup ${HOOPFORGE_WINDOWS_SETUP})
    set(uninstaller ${PROJECT_BINARY_DIR}/windows-package/uninstall.exe)
    set(hoopforge_file_version ${HOOPFORGE_FILE_VERSION})
    set(icon ${HOOPFORGE_WINDOWS_ICON})
    set(common ${PROJECT_BINARY_DIR}/hoopforge-common.nsh)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/common.nsh ${common} @ONLY)
    foreach(script hoopforge uninstall)
        configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/${script}.nsi.in ${PROJECT_BINARY_DIR}/${script}.nsi @ONLY)
    endforeach()
    # The uninstaller first: the installer holds it.
    add_custom_command(OUTPUT ${uninstaller}
        COMMAND ${HOOPFORGE_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${PROJECT_BINARY_DIR}/uninstall.nsi
        DEPENDS ${PROJECT_BINARY_DIR}/uninstall.nsi ${common} ${icon} VERBATIM)
    add_custom_command(OUTPUT ${HOOPFORGE_WINDOWS_SETUP}
        COMMAND ${HOOPFORGE_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${PROJECT_BINARY_DIR}/hoopforge.nsi
        DEPENDS ${stage}.stamp ${PROJECT_BINARY_DIR}/hoopforge.nsi ${common} ${uninstaller} ${icon} VERBATIM)

    add_custom_target(windows_packages ALL DEPENDS ${HOOPFORGE_WINDOWS_SETUP} ${HOOPFORGE_WINDOWS_ZIP})
endif()
