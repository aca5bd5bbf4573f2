# The countries of ISO 3166-1 and their flags, from two Debian packages that are build inputs
# only: iso-codes names the countries (its ISO 3166-1 JSON), iso-flags-svg draws their flags
# (public domain SVG, emblems and all). The build writes the countries' table as C++ and draws
# every flag once, with librsvg's rsvg-convert, into a PNG of the size the game shows it at
# (twice the 172-unit square a level's picture fits in, at the set's 4:3): nothing draws a flag
# from SVG at run time, and nothing of either package lives in the repository.
set(TOVI_ISO_3166 /usr/share/iso-codes/json/iso_3166-1.json)
set(TOVI_FLAG_SVGS /usr/share/iso-flags-svg/country-4x3)
set(TOVI_FLAG_WIDTH 344)
set(TOVI_FLAG_HEIGHT 258)
foreach(input ${TOVI_ISO_3166} ${TOVI_FLAG_SVGS})
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "${input} is missing: scripts/install-deps installs iso-codes and "
                        "iso-flags-svg (scripts/debian-game.txt)")
  endif()
endforeach()
find_program(TOVI_RSVG_CONVERT rsvg-convert REQUIRED)

# The codes, lower case as the flags' files are named: read when the build is configured, so
# that each flag is a step of its own.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOVI_ISO_3166})
file(READ ${TOVI_ISO_3166} tovi_iso)
string(JSON tovi_count LENGTH "${tovi_iso}" "3166-1")
math(EXPR tovi_last "${tovi_count} - 1")
set(TOVI_COUNTRY_CODES "")
foreach(i RANGE ${tovi_last})
  string(JSON code GET "${tovi_iso}" "3166-1" ${i} alpha_2)
  string(TOLOWER "${code}" code)
  list(APPEND TOVI_COUNTRY_CODES ${code})
endforeach()
unset(tovi_iso)

# Draws every country's flag into DIR/<code>.png; OUT names the list of the pictures.
function(tovi_draw_flags dir out)
  set(pictures "")
  foreach(code IN LISTS TOVI_COUNTRY_CODES)
    set(svg ${TOVI_FLAG_SVGS}/${code}.svg)
    if(NOT EXISTS ${svg})
      message(FATAL_ERROR "iso-flags-svg has no flag for \"${code}\" (${svg})")
    endif()
    set(png ${dir}/${code}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TOVI_RSVG_CONVERT} -w ${TOVI_FLAG_WIDTH} -h ${TOVI_FLAG_HEIGHT} -o ${png} ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND pictures ${png})
  endforeach()
  set(${out} ${pictures} PARENT_SCOPE)
endfunction()
