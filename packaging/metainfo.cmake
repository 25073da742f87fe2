# The AppStream metadata software centres list the game by, installed as
# <prefix>/share/metainfo/<id>.metainfo.xml: names, summaries and description
# in English and Czech, the desktop entry, the program, the content rating and
# the release with its date (CHANGELOG.md's).

# Software centres know the game by this ID from its first release on, so it
# must not change; AppStream asks for a reversed domain name.
set(ESTRANZO_APPSTREAM_ID "cz.estranzo.estranzo" CACHE STRING
  "The AppStream component ID (a reversed domain name that never changes)")
if(NOT ESTRANZO_APPSTREAM_ID MATCHES "^[a-z][a-z0-9]*(\\.[a-z][a-z0-9_]*)+$")
  message(FATAL_ERROR "ESTRANZO_APPSTREAM_ID must be a reversed domain name of lower-case words: '${ESTRANZO_APPSTREAM_ID}'")
endif()

# A contact that is not set has no line, as in --help.
set(ESTRANZO_METAINFO_CONTACTS "")
if(NOT ESTRANZO_HOMEPAGE STREQUAL "")
  string(APPEND ESTRANZO_METAINFO_CONTACTS "  <url type=\"homepage\">${ESTRANZO_HOMEPAGE}</url>\n")
endif()
if(ESTRANZO_BUG_ADDRESS MATCHES "^https?://")
  string(APPEND ESTRANZO_METAINFO_CONTACTS "  <url type=\"bugtracker\">${ESTRANZO_BUG_ADDRESS}</url>\n")
endif()
if(NOT ESTRANZO_MAINTAINER_EMAIL STREQUAL "")
  string(APPEND ESTRANZO_METAINFO_CONTACTS "  <update_contact>${ESTRANZO_MAINTAINER_EMAIL}</update_contact>\n")
endif()

set(ESTRANZO_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${ESTRANZO_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/estranzo.metainfo.xml.in ${ESTRANZO_METAINFO} @ONLY)
install(FILES ${ESTRANZO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
