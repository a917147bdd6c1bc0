# Installation: the two programs and the screen image tool, their manual
# pages, the demo BBS home and the sysop's guide; CPack packs the same into a
# .deb. Included by the top-level list file after every target is defined.
include(GNUInstallDirs)

set(VOR_MAN_SOURCES ${CMAKE_SOURCE_DIR}/docs/man)
# The demo home goes under the data directory; its GaLmOr.cfg is written at
# install time, since it must name the screen directory where it was put.
set(VOR_DEMO_DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlinde/demo-bbs)

install(TARGETS vorlinde vorlesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VOR_MAN_SOURCES}/vorlinde.1 ${VOR_MAN_SOURCES}/vorlesk.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VOR_MAN_SOURCES}/GaLmOr.cfg.5 ${VOR_MAN_SOURCES}/FILEREQ.BBS.5 ${VOR_MAN_SOURCES}/bsv.5
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${CMAKE_SOURCE_DIR}/docs/bbs-setup.md ${CMAKE_SOURCE_DIR}/docs/terminals.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/screen-source.md)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/screen-source.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(TARGET vorscreen)
  install(TARGETS vorscreen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VOR_MAN_SOURCES}/vorscreen.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET vordesk)
  install(TARGETS vordesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${VOR_MAN_SOURCES}/vordesk.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The door wrapper that the BBS recipes name (docs/bbs-setup.md).
install(PROGRAMS ${CMAKE_BINARY_DIR}/vordoor DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VOR_MAN_SOURCES}/vordoor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(TARGET demo-bbs)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/demo-bbs/screens/ DESTINATION ${VOR_DEMO_DESTINATION}/screens
          FILES_MATCHING PATTERN "*.bsv")
  # The sources of the demo screens, a start for a BBS's own.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/screens/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/screens
          FILES_MATCHING PATTERN "*.txt")

  install(CODE "set(VOR_DEMO_DESTINATION \"${VOR_DEMO_DESTINATION}\")")
  install(CODE [==[
    # Where the screens are once installed, as the programs will read it:
    # the final prefix, without DESTDIR (the staging area of a package).
    set(screens "${VOR_DEMO_DESTINATION}/screens")
    if(NOT IS_ABSOLUTE "${screens}")
      set(screens "${CMAKE_INSTALL_PREFIX}/${screens}")
    endif()
    cmake_path(ABSOLUTE_PATH screens NORMALIZE)
    string(REGEX REPLACE "/+$" "" screens "${screens}")

    # The programs read the directory as a DOS path: no control characters
    # and none of "+,:;<=>[]|, one dot per component and none in front, and
    # 129 characters at most with "C:", the "\" and "EntrFrNL.bsv".
    set(controls "")
    foreach(code RANGE 1 31)
      string(ASCII ${code} control)
      string(APPEND controls "${control}")
    endforeach()
    set(problem "")
    string(LENGTH "${screens}" length)
    if(screens MATCHES "[${controls}\"+,:;<=>|]" OR screens MATCHES "[][]")
      set(problem "it holds a character that DOS names cannot hold (one of \"+,:;<=>[]| or a control character)")
    elseif(screens MATCHES "/\\.")
      set(problem "a component begins with a dot")
    elseif(screens MATCHES "\\.[^/]*\\.")
      set(problem "a component holds more than one dot")
    elseif(length GREATER 114)
      set(problem "it is ${length} characters long, more than the 114 the programs can take")
    endif()
    if(problem)
      message(WARNING "The demo BBS home's GaLmOr.cfg names ${screens}, which vorlinde and vorlesk "
                      "cannot read as a DOS path: ${problem}. Install under another prefix, or copy the "
                      "screens to a directory they can read and write a GaLmOr.cfg for it with "
                      "'vorscreen config DIRECTORY'.")
    endif()

    # DOS text: CR LF line ends. Any line before the marker is ignored.
    get_filename_component(home "${screens}" DIRECTORY)
    set(config "$ENV{DESTDIR}${home}/GaLmOr.cfg")
    message(STATUS "Installing: ${config}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${home}")
    file(WRITE "${config}"
         "; Demo BBS home of vorlinde and vorlesk. The line after the marker names the screen directory.\r\n"
         ";VORLINDE\r\n"
         "${screens}\r\n")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${home}/GaLmOr.cfg")
  ]==])
endif()

# The .deb: everything above under /usr. DESTDIR staging lets the install
# code see the packaged prefix, which GaLmOr.cfg must name.
set(VOR_PACKAGE_MAINTAINER "Vorlinde developers <vorlinde@localhost>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlinde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vorlinde developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file request doors for bulletin-board systems")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "vorlinde lets a caller of a BBS leave a request for a file the sysop\n"
       "does not have yet; vorlesk lists the requests for the sysop, a page at\n"
       "a time. Both draw an 80 x 25 PC colour text screen on any terminal, in\n"
       "UTF-8 or in code page 437 for BBS callers. vorscreen makes and checks\n"
       "their screen image files; vordesk is the sysop's desk for the requests\n"
       "(list, take off, follow new ones, check the file). A demo BBS home is\n"
       "included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(VOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6, libtelnet2")
endif()
# The terminfo entries of the less common terminal types (docs/terminals.md).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
include(CPack)

if(VOR_TESTS)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
  set_tests_properties(install PROPERTIES TIMEOUT 300 LABELS install)
endif()
