# What `cmake --install` puts in place, and the Debian package that cpack makes of it.
set(TC_APP_ID org.tarvikclima.clima)

install(TARGETS tarvik-clima RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tc_svg_reader LIBRARY DESTINATION ${TC_SVG_MODULE_INSTALL_DIR})
install(DIRECTORY ${TC_ART_DIR}/ DESTINATION ${TC_ART_INSTALL_DIR}
        FILES_MATCHING PATTERN "manifest.txt" PATTERN "*.svg")
if(TC_SPLASH_STRIP)  # the splash rasterised by the build
  install(FILES ${TC_SPLASH_STRIP} DESTINATION ${TC_ART_INSTALL_DIR}/feed)
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION ${TC_LOCALE_INSTALL_DIR})
install(FILES data/${TC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/${TC_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${TC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TC_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licence terms, where Debian keeps every package's: share/doc/<package>/copyright.
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvik-clima
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The icon in the hicolor theme: the SVG, and PNGs of the usual sizes made from it.
set(TC_ICON ${TC_ART_DIR}/ui/icono.svg)
set(TC_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TC_ICON} DESTINATION ${TC_ICON_DIR}/scalable/apps RENAME ${TC_APP_ID}.svg)
add_executable(tc_svg_png ${CMAKE_SOURCE_DIR}/tools/svg_png/svg_png.cpp)
target_link_libraries(tc_svg_png PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
set(icon_pngs)
foreach(size 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/${TC_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND tc_svg_png ${TC_ICON} ${size} ${png}
    DEPENDS tc_svg_png ${TC_ICON} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${TC_ICON_DIR}/${size}x${size}/apps)
endforeach()
add_custom_target(tc_icons ALL DEPENDS ${icon_pngs})

# The man page, made from --help and --version, compressed as Debian keeps them. The storage folder it shows is written with
# "~" for the home folder, not the home folder of whoever built it.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man ${CMAKE_BINARY_DIR}/tarvik-clima.1.gz)
  add_custom_command(OUTPUT ${man}
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME HOME=~
            ${HELP2MAN} --no-info --section=1
            "--name=regional weather and news from the publisher's feed"
            --output=${CMAKE_BINARY_DIR}/tarvik-clima.1 $<TARGET_FILE:tarvik-clima>
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/tarvik-clima.1
    DEPENDS tarvik-clima VERBATIM)
  add_custom_target(tc_man ALL DEPENDS ${man})
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found: no man page is built or installed")
endif()

# cpack -G DEB: a package for /usr, its library dependencies found by dpkg-shlibdeps; the
# faces come from fontconfig at run time, so their package is declared by hand.
set(CPACK_PACKAGE_NAME tarvik-clima)
set(CPACK_PACKAGE_VENDOR "Tarvik Clima")
set(CPACK_PACKAGE_CONTACT "Tarvik Clima <maintainers@tarvikclima.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Regional weather, UV index and news")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
