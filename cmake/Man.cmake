# The manual pages: written once in scdoc (docs/man/*.scd), turned into roff and compressed
# at build time, as Debian ships them. Part of the default build and a dependency of the
# program, so whatever built the program can install them.
find_program(JINGLOR_SCDOC scdoc)
find_program(JINGLOR_GZIP gzip)
if(NOT JINGLOR_SCDOC OR NOT JINGLOR_GZIP)
    message(FATAL_ERROR "scdoc and gzip make the manual pages: run scripts/install-deps")
endif()
file(GLOB JINGLOR_MAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.scd)
set(JINGLOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(JINGLOR_MAN_PAGES)
foreach(src IN LISTS JINGLOR_MAN_SOURCES)
    # jinglor.1.scd -> man/jinglor.1 (read by the tests) and man/jinglor.1.gz (installed)
    get_filename_component(page ${src} NAME_WLE)
    add_custom_command(
        OUTPUT ${JINGLOR_MAN_DIR}/${page} ${JINGLOR_MAN_DIR}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${JINGLOR_MAN_DIR}
        # The page carries the release day, not the day it was built.
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1797897600
                sh -c "\"$0\" <\"$1\" >\"$2\"" ${JINGLOR_SCDOC} ${src} ${JINGLOR_MAN_DIR}/${page}
        # -n: no name or time stamp, so the same page gives the same bytes
        COMMAND sh -c "\"$0\" -9 -n -c \"$1\" >\"$2\"" ${JINGLOR_GZIP} ${JINGLOR_MAN_DIR}/${page}
                ${JINGLOR_MAN_DIR}/${page}.gz
        DEPENDS ${src}
        COMMENT "Writing the manual page ${page}"
        VERBATIM)
    list(APPEND JINGLOR_MAN_PAGES ${JINGLOR_MAN_DIR}/${page}.gz)
    string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
    install(FILES ${JINGLOR_MAN_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
# jinglor-dde-serve is what "jinglor-dde serve" runs; that page describes it.
file(MAKE_DIRECTORY ${JINGLOR_MAN_DIR})
file(CREATE_LINK jinglor-dde.1.gz ${JINGLOR_MAN_DIR}/jinglor-dde-serve.1.gz SYMBOLIC)
install(FILES ${JINGLOR_MAN_DIR}/jinglor-dde-serve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(jinglor_man ALL DEPENDS ${JINGLOR_MAN_PAGES})
