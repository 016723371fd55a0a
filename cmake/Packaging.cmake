# The Debian package (scripts/package.sh runs CPack on the normal build folder): the program
# folder under /opt/kivo-config, kivo-config and kivoctl on the PATH through /usr/bin links,
# the desktop entry with its icons and metainfo, kivoctl's manual page and bash completion,
# the Wireshark dissector.

set(_opt "opt/kivo-config")
string(TIMESTAMP KIVO_RELEASE_DATE "%Y-%m-%d" UTC)

# kivoctl prints its manual page and completion from its table of commands.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT "${KIVO_PACKAGE_DIR}/kivoctl.1.gz" "${KIVO_PACKAGE_DIR}/kivoctl.bash"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KIVO_PACKAGE_DIR}"
  COMMAND sh -c "\"$1\" --print-man | \"$2\" -9n > \"$3\"" sh "$<TARGET_FILE:kivoctl>"
    "${GZIP_PROGRAM}" "${KIVO_PACKAGE_DIR}/kivoctl.1.gz"
  COMMAND sh -c "\"$1\" --print-completion > \"$2\"" sh "$<TARGET_FILE:kivoctl>"
    "${KIVO_PACKAGE_DIR}/kivoctl.bash"
  DEPENDS kivoctl
  VERBATIM)
add_custom_target(kivoctl_docs ALL DEPENDS "${KIVO_PACKAGE_DIR}/kivoctl.1.gz" "${KIVO_PACKAGE_DIR}/kivoctl.bash")

configure_file("${PROJECT_SOURCE_DIR}/data/package/io.kivo.KivoConfig.metainfo.xml.in"
  "${KIVO_PACKAGE_DIR}/io.kivo.KivoConfig.metainfo.xml" @ONLY)
# Links whose targets exist only once installed.
file(MAKE_DIRECTORY "${KIVO_PACKAGE_DIR}/bin")
file(CREATE_LINK "/${_opt}/kivo-config" "${KIVO_PACKAGE_DIR}/bin/kivo-config" SYMBOLIC)
file(CREATE_LINK "/${_opt}/kivoctl" "${KIVO_PACKAGE_DIR}/bin/kivoctl" SYMBOLIC)
# Marks the installed program folder as shared: what the program writes for its user goes
# to the user's data folder (app/UserDataFolder.h).
file(WRITE "${KIVO_PACKAGE_DIR}/installed-marker" "")

# The program folder as the build lays it out, less what runs may have written into it:
# the settings files come from the sources, and the per-user folders are left out.
install(DIRECTORY "${KIVO_PROGRAM_DIR}/" DESTINATION "${_opt}" USE_SOURCE_PERMISSIONS
  PATTERN "*.ncs" EXCLUDE
  PATTERN "libuniir.so" EXCLUDE
  PATTERN "backups" EXCLUDE
  PATTERN "logs" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/data/Sistema.ncs" "${PROJECT_SOURCE_DIR}/data/langSelect.ncs"
  "${PROJECT_SOURCE_DIR}/data/languages.ncs" DESTINATION "${_opt}")
install(FILES "${KIVO_PACKAGE_DIR}/installed-marker" DESTINATION "${_opt}" RENAME ".installed")
install(FILES "${KIVO_PACKAGE_DIR}/bin/kivo-config" "${KIVO_PACKAGE_DIR}/bin/kivoctl"
  DESTINATION "usr/bin")
install(FILES "${PROJECT_SOURCE_DIR}/data/package/io.kivo.KivoConfig.desktop"
  DESTINATION "usr/share/applications")
install(FILES "${KIVO_PACKAGE_DIR}/io.kivo.KivoConfig.metainfo.xml" DESTINATION "usr/share/metainfo")
install(DIRECTORY "${KIVO_DESKTOP_ICON_DIR}/" DESTINATION "usr/share/icons/hicolor")
install(FILES "${KIVO_PACKAGE_DIR}/kivoctl.1.gz" DESTINATION "usr/share/man/man1")
install(FILES "${KIVO_PACKAGE_DIR}/kivoctl.bash" DESTINATION "usr/share/bash-completion/completions"
  RENAME kivoctl)
# The Wireshark dissector of the centrals' and cameras' traffic, where Wireshark looks for
# global Lua plugins (`tshark -G folders`).
set(_wireshark_lib "usr/lib")
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(_wireshark_lib "usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/data/wireshark/kivo.lua"
  DESTINATION "${_wireshark_lib}/wireshark/plugins")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivo-config)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PACKAGE_CONTACT "Kivo <suporte@kivo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kivo home-automation configuration software")
set(CPACK_PACKAGE_DESCRIPTION "The installer's desktop program for Kivo and Celora home-automation installations, and kivoctl, its command-line tool.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link are found by dpkg-shlibdeps; these are loaded at run
# time: the Firebird SQL driver and engine for the IR code database, the window plugins,
# the embedded browser's helper process.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-ibase, libfbclient2, firebird3.0-server-core, qt6-qpa-plugins, libqt6webenginecore6-bin")
# Wireshark reads the program's capture files with the dissector above.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wireshark | tshark")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")
include(CPack)
