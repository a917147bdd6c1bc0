# The hardening Debian builds its packages with (fortify, stack protector,
# relro and bind-now, PIE), taken from dpkg-buildflags rather than written
# here, so the binaries follow what the distribution asks of the day.
# The build type keeps deciding optimisation and debug information; the
# sanitizer and fuzz builds bring their own instrumentation and go without.
if(NOT VOR_HARDENING OR VOR_SANITIZE OR VOR_FUZZ)
  return()
endif()
find_program(VOR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VOR_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

function(vor_debian_flags out kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${VOR_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vor_debian_flags(VOR_HARDENING_CPPFLAGS CPPFLAGS)
vor_debian_flags(VOR_HARDENING_CXXFLAGS CXXFLAGS)
vor_debian_flags(VOR_HARDENING_CFLAGS CFLAGS)
vor_debian_flags(VOR_HARDENING_LDFLAGS LDFLAGS)
add_compile_options(${VOR_HARDENING_CPPFLAGS}
                    "$<$<COMPILE_LANGUAGE:CXX>:${VOR_HARDENING_CXXFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:C>:${VOR_HARDENING_CFLAGS}>")
add_link_options(${VOR_HARDENING_LDFLAGS})
# Debian 12's dpkg-buildflags does not yet give stack-clash protection,
# which later releases add to hardening=+all; it is added where the
# compiler has it. (Control-flow protection is left to dpkg-buildflags:
# Debian 12's C start-up files lack its mark, so no binary linked there
# carries it whatever the flags.)
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection VOR_HAS_STACK_CLASH_PROTECTION)
if(VOR_HAS_STACK_CLASH_PROTECTION AND NOT "-fstack-clash-protection" IN_LIST VOR_HARDENING_CXXFLAGS)
  add_compile_options(-fstack-clash-protection)
endif()
# Position-independent executables, as Debian's compiler makes by default.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
