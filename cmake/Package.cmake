# The Debian package: `cpack -G DEB` in a build folder (scripts/package makes a release build
# with Debian's hardening flags and runs it) puts what `cmake --install` installs under /usr
# into jinglor_<version>_<arch>.deb. Its Depends line is worked out by dpkg-shlibdeps from
# the libraries the programs link, plus the soundfont the MIDI sequencer opens by name.
set(JINGLOR_MAINTAINER "Jinglor 98 developers <developers@jinglor.org>")
# The day of the release, as the metainfo's <release> gives it.
set(JINGLOR_RELEASE_DATE_RFC2822 "Tue, 22 Dec 2026 00:00:00 +0000")
file(STRINGS ${CMAKE_SOURCE_DIR}/app/Version.h JINGLOR_BUILD_LINE REGEX "kJinglorBuild")
string(REGEX REPLACE ".*\"([0-9]+)\".*" "\\1" JINGLOR_BUILD "${JINGLOR_BUILD_LINE}")

# Debian wants the copyright and a compressed changelog in the package's doc folder; an
# installation into another prefix gets them too, and they cost nothing.
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
    COMMAND sh -c "gzip -9 -n -c \"$0\" >\"$1\"" ${CMAKE_BINARY_DIR}/debian/changelog
            ${CMAKE_BINARY_DIR}/debian/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(jinglor_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${JINGLOR_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jinglor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${JINGLOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jukebox that plays your music and announces it on IRC")
# Lines of at most 80 columns with the leading blank the control file adds.
set(CPACK_PACKAGE_DESCRIPTION
    "Jinglor keeps a Master Playlist of music files (MIDI, MOD/S3M/XM/IT tracker
modules, MP3 and RealAudio), each with a title, a description and a length. It
plays them from a Queue or at random and tells the IRC channels you chat in
what is playing.

Other users can request songs from the list, and Jinglor can ask them for files
it lacks. A companion script inside the IRC client (WeeChat) connects the two.
MIDI plays through FluidSynth; the other kinds play through player programs
such as mpv, mpg123 or xmp. The desktop's media controls and playerctl drive it
over MPRIS.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# jinglor_<version>_<arch>.deb: no Debian revision, so none in the name.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont")
# The players for the kinds MIDI is not, and Qt's Wayland platform (without it Qt falls
# back to X11 through XWayland); the IRC client and the desktop's helpers are the user's choice.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mpv | mpg123, xmp | openmpt123, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "weechat-curses | weechat-headless, weechat-python, hexchat-python3, irssi, python3, pavucontrol, playerctl")
include(CPack)
