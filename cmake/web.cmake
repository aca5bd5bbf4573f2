# The browser build (the `web` preset, on Debian's emscripten toolchain). The core needs two
# libraries, both header-only for it, taken from Debian's packages: nlohmann/json as it is and
# toml++ in its header-only form (Debian's package config links the desktop's compiled
# library). Their headers are reached through a folder of their own in the build: putting
# /usr/include itself on the path would put the desktop's C library before emscripten's.
# The site the page is served from: the page (frontend/web) beside the core (app/).
set(TOVI_SITE ${CMAKE_BINARY_DIR}/site)
set(TOVI_WEB_DEPS ${CMAKE_BINARY_DIR}/deps/include)
file(MAKE_DIRECTORY ${TOVI_WEB_DEPS})
foreach(dir nlohmann toml++)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TOVI_WEB_DEPS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TOVI_WEB_DEPS})
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
target_include_directories(tomlplusplus::tomlplusplus SYSTEM INTERFACE ${TOVI_WEB_DEPS})
target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_HEADER_ONLY=1)
# find_package() then finds these targets: a package config in CMake's redirect folder wins
# over any other (Debian's configs would refuse the 32-bit target anyway).
foreach(package nlohmann_json tomlplusplus)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${package}-config.cmake
       "# The browser build's ${package}: header-only, defined in cmake/web.cmake.\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${package}-config-version.cmake
       "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
endforeach()

# Exceptions are caught as on the desktop (a broken pack's parse error, say); emcc's default
# would abort at the first throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Routines use clang 14's coroutines under std names (engine/std_coroutine.h); clang 14 warns
# that the experimental library names will be gone in LLVM 15, which this build does not use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# emcc's JavaScript passes need acorn, which Debian's node-acorn puts in /usr/share/nodejs;
# a node that does not look there by itself is told to.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
