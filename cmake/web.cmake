# The page: the app built with emscripten against the libraries that scripts/web built into
# TC_WEB_DEPS. The core, the screens, the renderer, the art and the picture decoders are the
# desktop's code; the browser's own facilities (fetch, fonts, storage, links, Back) live in
# platform/web, and app/web_host.cpp calls the frame step from the browser's frames.
set(TC_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "The libraries built for the page (scripts/web)")
set(TC_WEB_FONTS "" CACHE PATH "The folder of the cut font files embedded in the page")
list(PREPEND CMAKE_PREFIX_PATH ${TC_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${TC_WEB_DEPS})

# Decoding, rasterising and turning text run on threads as on the desktop: the page is served
# cross-origin isolated, so that the browser allows them.
add_compile_options(-pthread)
add_link_options(-pthread)

find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(CURL REQUIRED CONFIG)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)

set(TC_SRC ${CMAKE_SOURCE_DIR}/src)
set(TC_ART_DIR ${TC_SRC}/assets/art)

function(tc_web_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TC_SRC})
endfunction()

function(tc_folder_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${TC_SRC}/${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The core as on the desktop.
set(core_srcs)
foreach(dir platform assets feed ui screens/timed screens/weather screens/publications)
  tc_folder_sources(srcs ${dir})
  list(APPEND core_srcs ${srcs})
endforeach()
tc_web_library(tc_web_core ${core_srcs})
target_link_libraries(tc_web_core PUBLIC CURL::libcurl)

# The renderer, art and input on SDL; the fonts come from the page's own files instead of
# the system's font lookup.
tc_folder_sources(sdl_srcs platform/sdl)
list(FILTER sdl_srcs EXCLUDE REGEX "/(font_lookup|svg_reader)\\.cpp$")
tc_folder_sources(web_srcs platform/web)
set(TC_PICTURE_SRCS ${TC_SRC}/platform/net/picture_decoder.cpp
  ${TC_SRC}/platform/net/picture_reducer.cpp ${TC_SRC}/platform/net/png_decoder.cpp
  ${TC_SRC}/platform/net/jpeg_decoder.cpp ${TC_SRC}/platform/net/gif_decoder.cpp
  ${TC_SRC}/platform/net/remote_pictures.cpp ${TC_SRC}/platform/net/picture_budget.cpp)
tc_web_library(tc_web_facilities ${sdl_srcs} ${web_srcs} ${TC_PICTURE_SRCS})
target_link_libraries(tc_web_facilities PUBLIC tc_web_core SDL2_ttf::SDL2_ttf-static
  SDL2_image::SDL2_image-static SDL2::SDL2-static PNG::PNG JPEG::JPEG GIF::GIF)

add_executable(tarvik-clima ${TC_SRC}/app/web_host.cpp ${TC_SRC}/app/plan.cpp
  ${TC_SRC}/app/screens.cpp ${TC_SRC}/app/picture_loader.cpp ${TC_SRC}/app/real_facilities.cpp
  ${TC_SRC}/app/session.cpp)
target_link_libraries(tarvik-clima PRIVATE tc_web_facilities)
target_compile_definitions(tarvik-clima PRIVATE TC_VERSION="${PROJECT_VERSION}")
set_target_properties(tarvik-clima PROPERTIES SUFFIX ".js"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.js)

# The art and the fonts travel in the page's .data file, at the paths the app opens.
target_link_options(tarvik-clima PRIVATE
  "SHELL:--preload-file ${TC_ART_DIR}@/art"
  "SHELL:--preload-file ${TC_WEB_FONTS}@/fonts"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/shell.js"
  # Enough threads ready for the decoders, the picture fetches, the art, the rotated texts
  # and the feed's reading: a thread beyond them would start only once the page's thread is
  # idle. Each costs its worker's memory.
  -sPTHREAD_POOL_SIZE=10 -lidbfs.js -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0)
