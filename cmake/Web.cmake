# The browser build (emscripten): the libraries scripts/web/deps.sh built from Debian's source
# packages into SMK_WEB_PREFIX stand in for the desktop's Debian packages, under the same target
# names, so the game's own CMake files read the same for both.
set(SMK_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Where scripts/web/deps.sh put the libraries")
set(web_inc "${SMK_WEB_PREFIX}/include")
set(web_lib "${SMK_WEB_PREFIX}/lib")

function(smk_web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
  endif()
endfunction()

# The single-header libraries' code, compiled once for the page.
add_library(smk_web_libcode STATIC ${PROJECT_SOURCE_DIR}/cmake/web/LibraryCode.cpp
                                   ${PROJECT_SOURCE_DIR}/cmake/web/GltfCode.cpp
                                   ${PROJECT_SOURCE_DIR}/cmake/web/StbVorbis.c
                                   ${PROJECT_SOURCE_DIR}/cmake/web/EnetUnavailable.c
                                   ${PROJECT_SOURCE_DIR}/cmake/web/ThreadNames.c)
target_include_directories(smk_web_libcode PRIVATE "${web_inc}" "${web_inc}/stb")
target_compile_options(smk_web_libcode PRIVATE -w)

smk_web_target(Threads::Threads)
smk_web_target(CURL::libcurl)
smk_web_target(PkgConfig::EPOXY)
smk_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
smk_web_target(PkgConfig::STB INCLUDES "${web_inc}/stb" LIBS smk_web_libcode)
smk_web_target(TinyGLTF::TinyGLTF INCLUDES "${web_inc}" LIBS smk_web_libcode)
smk_web_target(SQLite::SQLite3 INCLUDES "${web_inc}" LIBS "${web_lib}/libsqlite3.a")
smk_web_target(PkgConfig::SODIUM INCLUDES "${web_inc}" LIBS "${web_lib}/libsodium.a")
smk_web_target(PkgConfig::BULLET INCLUDES "${web_inc}/bullet"
               LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
smk_web_target(PkgConfig::ENET INCLUDES "${web_inc}" LIBS smk_web_libcode)
smk_web_target(PkgConfig::SDL2 INCLUDES "${web_inc}/SDL2" LIBS "${web_lib}/libSDL2.a")
smk_web_target(PkgConfig::OPENAL INCLUDES "${web_inc}" LIBS "-lopenal")

# One renderer source: the ES flavour of it.
add_compile_definitions(SMK_GLES=1)
# Symmetric transfer between routines is a tail call.
# clang 14 warns that it will want <coroutine>, which this libc++ does not have yet.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# The page's program: WebGL2, a growing heap, the page's fetch, saves on IndexedDB, OpenAL on Web
# Audio, and the assets (with the UI's font) packed into smokeline.data.
function(smk_web_page target assets)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sTOTAL_STACK=5242880
    -sFETCH=1 -lidbfs.js -lwebsocket.js -lopenal -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "SHELL:--preload-file ${assets}@/assets"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/assets/Fonts/DejaVuSans.ttf")
endfunction()
