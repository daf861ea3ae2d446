# Installs the manual pages with the installed template's folder in place of PREFIX/share: the
# prefix is known only now (cmake --install --prefix), not when the pages were made.
# Expects RQ810_MAN_PAGES (the pages made), RQ810_DATADIR and RQ810_MANDIR (as GNUInstallDirs
# gives them, relative to the prefix or absolute).
set(datadir "${RQ810_DATADIR}")
if(NOT IS_ABSOLUTE "${datadir}")
    set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
set(mandir "${RQ810_MANDIR}")
if(NOT IS_ABSOLUTE "${mandir}")
    set(mandir "${CMAKE_INSTALL_PREFIX}/${mandir}")
endif()
# A hyphen in a page is the roff minus, so man shows and searches it as typed.
string(REPLACE "-" "\\-" roff_datadir "${datadir}")
foreach(page IN LISTS RQ810_MAN_PAGES)
    get_filename_component(folder "${page}" DIRECTORY)
    get_filename_component(name "${page}" NAME)
    file(READ "${page}" text)
    string(REPLACE "PREFIX/share" "${roff_datadir}" text "${text}")
    file(WRITE "${folder}/installed/${name}" "${text}")
    file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE FILES "${folder}/installed/${name}")
endforeach()
