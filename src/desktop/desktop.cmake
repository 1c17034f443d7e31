# The desktop front-end's libraries: SDL2 for the window and input, libepoxy for OpenGL, OpenAL Soft
# for sound, stb for fonts and pictures. scripts/setup installs all of them.
foreach(dep SDL2 EPOXY OPENAL STB)
  if(NOT TARGET PkgConfig::${dep})
    message(FATAL_ERROR "smk_desktop needs ${dep} (pkg-config); run scripts/setup")
  endif()
endforeach()
get_target_property(smk_desktop_kind smk_desktop TYPE)
if(smk_desktop_kind STREQUAL "INTERFACE_LIBRARY")
  target_link_libraries(smk_desktop INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL PkgConfig::STB
                        Threads::Threads)
else()
  target_link_libraries(smk_desktop PUBLIC PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL PkgConfig::STB
                        Threads::Threads)
endif()
