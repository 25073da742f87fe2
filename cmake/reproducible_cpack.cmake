# Packages made with CPack (the Windows zip) come out the same from two builds
# of one commit: every entry at ESTRANZO_SOURCE_DATE_EPOCH unless
# SOURCE_DATE_EPOCH is exported when cpack runs, in UTC (a zip keeps local
# times), and folders 755 whatever the umask. Include it before include(CPack).
if(NOT ESTRANZO_SOURCE_DATE_EPOCH STREQUAL "")
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/cpack_reproducible.cmake CONTENT [[
# Written by cmake/reproducible_cpack.cmake; cpack reads it before packing.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @ESTRANZO_SOURCE_DATE_EPOCH@)
endif()
set(ENV{TZ} UTC0)
]] @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_reproducible.cmake)
endif()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
