# Runs at install time, after the programs and the data are in place (dist/CMakeLists.txt sets
# the PELKO_* variables): writes the menu entry and the manual pages, which name the installed
# program's folder, links the edition into the program folder and the programs into bin/, and
# refreshes the desktop's caches when installing for real rather than into a staging folder
# (DESTDIR), whose packager runs them on the target.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(PELKO_INSTALLED_PROGRAM "${prefix}/${PELKO_INSTALL_APPDIR}/pelko")
configure_file("${PELKO_DESKTOP_TEMPLATE}" "${PELKO_STAGING_DIR}/pelko.desktop" @ONLY)
file(INSTALL "${PELKO_STAGING_DIR}/pelko.desktop" DESTINATION "${prefix}/${PELKO_INSTALL_DATADIR}/applications")

# -n: no name or time stamp in the compressed page, so the same page gives the same bytes.
set(PELKO_MAN_APPDIR "${prefix}/${PELKO_INSTALL_APPDIR}")
foreach(source IN LISTS PELKO_MAN_SOURCES)
  get_filename_component(page "${source}" NAME_WLE)
  configure_file("${source}" "${PELKO_STAGING_DIR}/${page}" @ONLY)
  execute_process(COMMAND "${PELKO_GZIP}" -9 -n -f -k "${PELKO_STAGING_DIR}/${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot compress the manual page ${page}")
  endif()
  file(INSTALL "${PELKO_STAGING_DIR}/${page}.gz" DESTINATION "${prefix}/${PELKO_INSTALL_MANDIR}/man1")
endforeach()

# The programs look for their edition beside them.
file(RELATIVE_PATH app_to_edition "${prefix}/${PELKO_INSTALL_APPDIR}" "${prefix}/${PELKO_INSTALL_EDITIONDIR}")
set(app_contents "$ENV{DESTDIR}${prefix}/${PELKO_INSTALL_APPDIR}/Contents")
message(STATUS "Linking: ${app_contents} -> ${app_to_edition}/Contents")
file(REMOVE_RECURSE "${app_contents}")
file(CREATE_LINK "${app_to_edition}/Contents" "${app_contents}" SYMBOLIC)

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
