# Runs at install time, after the programs and the data are in place (dist/CMakeLists.txt sets
# the PELKO_* variables): writes the menu entry, links the programs into bin/, and refreshes
# the desktop's caches when installing for real rather than into a staging folder (DESTDIR),
# whose packager runs them on the target.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(PELKO_INSTALLED_PROGRAM "${prefix}/${PELKO_INSTALL_APPDIR}/pelko")
configure_file("${PELKO_DESKTOP_TEMPLATE}" "${PELKO_STAGING_DIR}/pelko.desktop" @ONLY)
file(INSTALL "${PELKO_STAGING_DIR}/pelko.desktop" DESTINATION "${prefix}/${PELKO_INSTALL_DATADIR}/applications")

set(bindir "$ENV{DESTDIR}${prefix}/${PELKO_INSTALL_BINDIR}")
file(RELATIVE_PATH bin_to_app "${prefix}/${PELKO_INSTALL_BINDIR}" "${prefix}/${PELKO_INSTALL_APPDIR}")
file(MAKE_DIRECTORY "${bindir}")
foreach(program pelko pelko-build)
  message(STATUS "Linking: ${bindir}/${program} -> ${bin_to_app}/${program}")
  file(CREATE_LINK "${bin_to_app}/${program}" "${bindir}/${program}" SYMBOLIC)
endforeach()

if("$ENV{DESTDIR}" STREQUAL "")
  set(datadir "${prefix}/${PELKO_INSTALL_DATADIR}")
  find_program(update_mime update-mime-database)
  find_program(update_desktop update-desktop-database)
  find_program(update_icons gtk-update-icon-cache)
  if(update_mime)
    execute_process(COMMAND "${update_mime}" "${datadir}/mime")
  endif()
  if(update_desktop)
    execute_process(COMMAND "${update_desktop}" -q "${datadir}/applications")
  endif()
  if(update_icons)
    execute_process(COMMAND "${update_icons}" -q -t "${datadir}/icons/hicolor")
  endif()
endif()
