# Installation: the two programs and the screen image tool, their manual
# pages, the demo BBS home and the sysop's guide; CPack packs the same into a
# .deb. Included by the top-level list file after every target is defined.
include(GNUInstallDirs)

set(VOR_MAN_SOURCES ${CMAKE_SOURCE_DIR}/docs/man)
# The demo home goes under the data directory; its GaLmOr.cfg is written at
# install time, since it must name the screen directory where it was put.
set(VOR_DEMO_DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlinde/demo-bbs)

# The maintainer named in the .deb and its changelog.
set(VOR_DEB_MAINTAINER "Vorlinde developers <maintainers@users.noreply.c-seed-93c25afb.example>"
    CACHE STRING "Maintainer named in the .deb")

# Manual pages and the changelog are installed compressed, as Debian's
# policy has them: gzip -9n, so the bytes do not depend on the build's time.
find_program(VOR_GZIP gzip REQUIRED)
set(VOR_COMPRESSED ${CMAKE_BINARY_DIR}/compressed)
function(vor_compressed out source)
  get_filename_component(name ${source} NAME)
  set(target ${VOR_COMPRESSED}/${name}.gz)
  add_custom_command(OUTPUT ${target}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${VOR_COMPRESSED}
                     COMMAND ${VOR_GZIP} -9nc ${source} > ${target}
                     DEPENDS ${source}
                     COMMENT "Compressing ${name}")
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# A manual page for each program the build made, in its section.
set(VOR_MAN_PAGES vorlinde.1 vorlesk.1 vordoor.1 GaLmOr.cfg.5 FILEREQ.BBS.5 bsv.5)
foreach(tool vorscreen vordesk)
  if(TARGET ${tool})
    list(APPEND VOR_MAN_PAGES ${tool}.1)
  endif()
endforeach()
set(VOR_COMPRESSED_FILES)
foreach(page ${VOR_MAN_PAGES})
  vor_compressed(compressed ${VOR_MAN_SOURCES}/${page})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND VOR_COMPRESSED_FILES ${compressed})
endforeach()

# The changelog of this native package; its newest entry is the version built.
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
file(STRINGS ${CMAKE_BINARY_DIR}/debian/changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^vorlinde \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in: the newest entry is not version ${PROJECT_VERSION}: ${newest_entry}")
endif()
vor_compressed(compressed ${CMAKE_BINARY_DIR}/debian/changelog)
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(APPEND VOR_COMPRESSED_FILES ${compressed})
add_custom_target(compressed-docs ALL DEPENDS ${VOR_COMPRESSED_FILES})

# The machine-readable copyright file, its licence text taken from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^[^\n]*\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE holder LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" holder "${holder}")
file(WRITE ${CMAKE_BINARY_DIR}/debian/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: vorlinde\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     "\n"
     "License: Expat\n"
     " ${licence}\n")
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(TARGETS vorlinde vorlesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/bbs-setup.md ${CMAKE_SOURCE_DIR}/docs/terminals.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/screen-source.md)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/screen-source.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# Example set-ups: units, inetd and socat lines, the door wrapper's calls.
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/examples)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

if(TARGET vorscreen)
  install(TARGETS vorscreen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TARGET vordesk)
  install(TARGETS vordesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The door wrapper that the BBS recipes name (docs/bbs-setup.md).
install(PROGRAMS ${CMAKE_BINARY_DIR}/vordoor DESTINATION ${CMAKE_INSTALL_BINDIR})

# A stripped install (the .deb's) also drops the compiler's notes, as
# Debian's own packaging strips them.
set(VOR_PROGRAMS vorlinde vorlesk)
foreach(tool vorscreen vordesk)
  if(TARGET ${tool})
    list(APPEND VOR_PROGRAMS ${tool})
  endif()
endforeach()
install(CODE "set(VOR_PROGRAMS \"${VOR_PROGRAMS}\")
              set(VOR_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(VOR_OBJCOPY \"${CMAKE_OBJCOPY}\")")
install(CODE [==[
  if(CMAKE_INSTALL_DO_STRIP AND VOR_OBJCOPY)
    foreach(program ${VOR_PROGRAMS})
      set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VOR_BINDIR}/${program}")
      execute_process(COMMAND ${VOR_OBJCOPY} --remove-section=.comment --remove-section=.note "${installed}"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "objcopy could not strip ${installed}")
      endif()
    endforeach()
  endif()
]==])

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOR_DEB_MAINTAINER}")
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
