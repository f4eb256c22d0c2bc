# pelko_add_edition(<target> DATA <folder> PACKAGES <folder> DESTINATION <data folder> [ALL])
#
# Makes an edition's data folder anew: DESTINATION gets every file of DATA (but a CMakeLists.txt),
# and each folder of PACKAGES, an office package kept as readable XML parts, is packed into
# DESTINATION/Templates under the folder's name with Info-ZIP: [Content_Types].xml first, then
# the other parts in the order of their names, without the folders' entries (-D) or the files'
# owners and extra times (-X). A file taken out of DATA is gone from DESTINATION at the next
# build.
find_program(PELKO_ZIP zip REQUIRED)

function(pelko_add_edition target)
  cmake_parse_arguments(E "ALL" "DATA;PACKAGES;DESTINATION" "" ${ARGN})
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${E_DATA}/*)
  list(FILTER data_files EXCLUDE REGEX "/CMakeLists\\.txt$")
  list(SORT data_files)
  set(commands)
  foreach(file IN LISTS data_files)
    file(RELATIVE_PATH relative ${E_DATA} ${file})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${file} ${E_DESTINATION}/${relative})
  endforeach()

  file(GLOB sources LIST_DIRECTORIES true CONFIGURE_DEPENDS ${E_PACKAGES}/*)
  list(SORT sources)
  set(all_parts)
  foreach(source IN LISTS sources)
    if(NOT IS_DIRECTORY ${source})
      continue()
    endif()
    get_filename_component(name ${source} NAME)
    file(GLOB_RECURSE parts LIST_DIRECTORIES false RELATIVE ${source} CONFIGURE_DEPENDS ${source}/*)
    # [Content_Types].xml first, as office programs write it; -nw keeps its brackets literal.
    list(FILTER parts EXCLUDE REGEX "^\\[Content_Types\\]\\.xml$")
    list(SORT parts)
    foreach(part IN LISTS parts)
      list(APPEND all_parts ${source}/${part})
    endforeach()
    list(APPEND all_parts "${source}/[Content_Types].xml")
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E chdir ${source}
              ${PELKO_ZIP} -q -X -D -nw ${E_DESTINATION}/Templates/${name} [Content_Types].xml ${parts})
  endforeach()

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${E_DESTINATION}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${E_DESTINATION}/Templates
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${data_files} ${all_parts}
    COMMENT "Making the edition ${target}"
    VERBATIM)
  if(E_ALL)
    set(all ALL)
  endif()
  add_custom_target(${target} ${all} DEPENDS ${stamp})
endfunction()
