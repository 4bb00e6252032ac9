# What `cmake --install` puts where (the prefix is CMAKE_INSTALL_PREFIX, /usr/local unless
# set): the programs, the desktop entry, the AppStream metainfo, the icon as SVG and as
# the icon theme's PNG sizes, and the help pages and docs under share/doc/jinglor.
include(GNUInstallDirs)
# Named after the program, not after the CMake project.
set(JINGLOR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/jinglor)

# The application's id: the names of the desktop entry, the metainfo and the icon, and the
# desktop entry the MPRIS player names.
set(JINGLOR_APP_ID org.jinglor.Jinglor)
target_compile_definitions(jinglor_platform PUBLIC JINGLOR_APP_ID="${JINGLOR_APP_ID}")
set(JINGLOR_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(JINGLOR_ICON_SIZES 16 22 24 32 48 64 128 256)

# The PNGs are drawn from the SVG at build time by a small Qt program, so they always match.
add_executable(jinglor_render_icons ${JINGLOR_DESKTOP_DIR}/render_icons.cpp)
target_link_libraries(jinglor_render_icons PRIVATE Qt6::Gui Qt6::Svg)
set(JINGLOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(JINGLOR_ICON_PNGS)
foreach(size IN LISTS JINGLOR_ICON_SIZES)
    list(APPEND JINGLOR_ICON_PNGS ${JINGLOR_ICON_DIR}/${size}x${size}/apps/${JINGLOR_APP_ID}.png)
endforeach()
add_custom_command(
    OUTPUT ${JINGLOR_ICON_PNGS}
    COMMAND jinglor_render_icons ${CMAKE_SOURCE_DIR}/resources/icons/program.svg
            ${JINGLOR_ICON_DIR} ${JINGLOR_APP_ID} ${JINGLOR_ICON_SIZES}
    DEPENDS jinglor_render_icons ${CMAKE_SOURCE_DIR}/resources/icons/program.svg
    COMMENT "Drawing the program icon's PNG sizes")
add_custom_target(jinglor_icons ALL DEPENDS ${JINGLOR_ICON_PNGS})

configure_file(${JINGLOR_DESKTOP_DIR}/${JINGLOR_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${JINGLOR_APP_ID}.metainfo.xml @ONLY)

# jinglor-dde starts its stand-in server, jinglor-dde-serve, from its own folder.
install(TARGETS jinglor jinglor-dde jinglor-dde-serve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${JINGLOR_DESKTOP_DIR}/${JINGLOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${JINGLOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/program.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${JINGLOR_APP_ID}.svg)
foreach(size IN LISTS JINGLOR_ICON_SIZES)
    install(FILES ${JINGLOR_ICON_DIR}/${size}x${size}/apps/${JINGLOR_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${JINGLOR_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${JINGLOR_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "man" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${JINGLOR_INSTALL_DOCDIR}/help
        FILES_MATCHING PATTERN "*.html")
# The IRC client's side: the companion scripts, for the user to load into the client. The
# whole folder, so every client's adapter comes along.
if(EXISTS ${CMAKE_SOURCE_DIR}/companion)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/companion/ DESTINATION ${CMAKE_INSTALL_DATADIR}/jinglor/companion
            PATTERN "__pycache__" EXCLUDE PATTERN "*.pyc" EXCLUDE)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Man.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# Whatever builds the program builds everything its installation needs (scripts/run builds
# only the programs), so `cmake --install` works after either.
add_dependencies(jinglor jinglor_icons jinglor_man jinglor_changelog)
