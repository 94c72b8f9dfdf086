# Where the installed game's files go under the install prefix. The game is built knowing where its data
# lies relative to its binary (RIVERSWEEP_INSTALLED_DATA_FROM_BINDIR), so an installed copy finds it under any
# prefix; included before the game's sources are configured.
include(GNUInstallDirs)

set(RIVERSWEEP_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/riversweep/data")
file(RELATIVE_PATH RIVERSWEEP_INSTALLED_DATA_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${RIVERSWEEP_INSTALL_DATADIR}")
