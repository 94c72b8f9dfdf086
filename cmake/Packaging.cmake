# The installed desktop game: the binary, its data, a menu entry and an icon under the install prefix (the
# layout of InstallLayout.cmake), and a Debian package of the same tree (cpack).

install(TARGETS riversweep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${RIVERSWEEP_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/riversweep.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/riversweep.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME riversweep)
set(CPACK_PACKAGE_VENDOR "River Sweep developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade boat game: hold to drive along the river, sweep up the trash")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "River Sweep developers <riversweep@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links, as Debian 12 names them; dpkg-shlibdeps would find the same set.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26), libepoxy0, libopenal1, libfmt9, libgl1, libegl1, libstdc++6, libgcc-s1, libc6")
include(CPack)
