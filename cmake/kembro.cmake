# Compiler settings shared by every target of the project.
add_library(kembro_options INTERFACE)
target_compile_options(kembro_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)

if(WIN32)
  # Windows XP SP3 and later; ANSI functions throughout.
  target_compile_definitions(kembro_options INTERFACE
    _WIN32_WINNT=0x0501 WINVER=0x0501 WIN32_LEAN_AND_MEAN NOMINMAX STRICT)
  # One self-contained executable: the C++ runtime, libgcc and zlib linked in.
  target_link_options(kembro_options INTERFACE -static -static-libgcc -static-libstdc++)
  # No link time in the PE header, so that the same sources give the same executable bytes
  # (and the same release zip).
  target_link_options(kembro_options INTERFACE -Wl,--no-insert-timestamp)
  set(KEMBRO_SMALL_FLAGS -Os -ffunction-sections -fdata-sections)
  set(KEMBRO_SMALL_LINK -Wl,--gc-sections -s)
elseif(KEMBRO_SANITIZE)
  target_compile_options(kembro_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kembro_options INTERFACE -fsanitize=address,undefined)
endif()

# kembro_sources(<var> <folder>): the portable sources below <folder>, and on Windows its
# *_win32.cpp files too. The entry point and the test fakes (fakes/, a library of their own)
# are left out.
function(kembro_sources var folder)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${folder}/*.cpp")
  list(FILTER all EXCLUDE REGEX "/main_win32\\.cpp$")
  list(FILTER all EXCLUDE REGEX "/fakes/")
  if(NOT WIN32)
    list(FILTER all EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${var} ${all} PARENT_SCOPE)
endfunction()
