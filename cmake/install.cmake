# Install rules and the Debian package (CPack). Included at the end of the top-level
# CMakeLists.txt, after the sevenday-zoo target exists.
#
# Layout below the prefix (the program finds its assets at <its folder>/../share/sevenday-zoo/assets,
# and the music in the assets folder or beside it):
#   games/sevenday-zoo                                    a game's place on Debian
#   share/sevenday-zoo/assets/...                         pictures, fonts, sounds, bgm5.mp3
#   share/applications/zoo.sevenday.SevenDayZoo.desktop
#   share/metainfo/zoo.sevenday.SevenDayZoo.metainfo.xml
#   share/icons/hicolor/{16x16,...,512x512}/apps/zoo.sevenday.SevenDayZoo.png
#   share/icons/hicolor/scalable/apps/zoo.sevenday.SevenDayZoo.svg
#   share/man/man6/sevenday-zoo.6.gz
#   share/doc/sevenday-zoo/{copyright,OFL-fonts.txt,OFL-emoji.txt,ASSETS.md,changelog.Debian.gz}
#   share/doc/sevenday-zoo/*.md, examples/, screenshots/, simulator/   the docs/ folder
#   share/lintian/overrides/sevenday-zoo                  lintian's notes, each with its reason

include(GNUInstallDirs)

set(ZOO_DESKTOP_ID "zoo.sevenday.SevenDayZoo" CACHE STRING
  "Desktop and AppStream identifier (names the .desktop, metainfo and icon files)")
set(ZOO_PACKAGE_NAME "sevenday-zoo")
set(ZOO_INSTALL_COMPONENT "sevenday-zoo")
set(ZOO_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(ZOO_DATA_DESTINATION "${CMAKE_INSTALL_DATADIR}/${ZOO_PACKAGE_NAME}")
set(ZOO_DOC_DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${ZOO_PACKAGE_NAME}")
set(ZOO_GAMES_DESTINATION "games" CACHE STRING
  "Folder of the program below the prefix (Debian puts games in /usr/games)")
set(ZOO_ICON_SIZES 16 24 32 48 64 128 256 512)

set(ZOO_DESKTOP_FILE "${ZOO_PACKAGING_DIR}/${ZOO_DESKTOP_ID}.desktop")
set(ZOO_METAINFO_FILE "${ZOO_PACKAGING_DIR}/${ZOO_DESKTOP_ID}.metainfo.xml")

# The newest release in the metainfo should be the version being built.
file(READ "${ZOO_METAINFO_FILE}" zoo_metainfo_text)
if(NOT zoo_metainfo_text MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${ZOO_METAINFO_FILE} has no <release> entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "The newest <release> in ${ZOO_METAINFO_FILE} is ${CMAKE_MATCH_1}, "
    "but the project version is ${PROJECT_VERSION}: add a release entry")
endif()
unset(zoo_metainfo_text)

# The program.
install(TARGETS sevenday-zoo
  RUNTIME DESTINATION "${ZOO_GAMES_DESTINATION}"
  COMPONENT ${ZOO_INSTALL_COMPONENT})
# The compilers' notes (.comment) are of no use in the installed program; stripping (CPack's
# CPACK_STRIP_FILES) keeps them, so they are taken out here, as Debian's own tools do.
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZOO_GAMES_DESTINATION}/sevenday-zoo\")"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
endif()

# The assets, bgm5.mp3 among them: the music is looked up beside the program, then in the
# assets folder's parent, then in the assets folder itself, so share/sevenday-zoo/assets/bgm5.mp3
# is found from any prefix. The notes and licences of the assets go to the doc folder (below),
# not a second time among the assets.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/"
  DESTINATION "${ZOO_DATA_DESTINATION}/assets"
  COMPONENT ${ZOO_INSTALL_COMPONENT}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  PATTERN "*.md" EXCLUDE
  PATTERN "OFL.txt" EXCLUDE)

# Launcher and software-centre metadata.
install(FILES "${ZOO_DESKTOP_FILE}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
  COMPONENT ${ZOO_INSTALL_COMPONENT})
install(FILES "${ZOO_METAINFO_FILE}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
  COMPONENT ${ZOO_INSTALL_COMPONENT})

# Icons, named after the desktop identifier.
foreach(size ${ZOO_ICON_SIZES})
  install(FILES "${PROJECT_SOURCE_DIR}/assets/icon/icon-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME "${ZOO_DESKTOP_ID}.png"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/assets/icon/icon.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  RENAME "${ZOO_DESKTOP_ID}.svg"
  COMPONENT ${ZOO_INSTALL_COMPONENT})

# Licences: the copyright file holds the program's own licence text, as Debian keeps it (no
# separate LICENSE beside it); the fonts' and sprites' licences are their own files.
install(FILES "${ZOO_PACKAGING_DIR}/copyright"
  DESTINATION "${ZOO_DOC_DESTINATION}"
  COMPONENT ${ZOO_INSTALL_COMPONENT})
install(FILES "${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt"
  DESTINATION "${ZOO_DOC_DESTINATION}" RENAME "OFL-fonts.txt"
  COMPONENT ${ZOO_INSTALL_COMPONENT})
install(FILES "${PROJECT_SOURCE_DIR}/assets/emoji/OFL.txt"
  DESTINATION "${ZOO_DOC_DESTINATION}" RENAME "OFL-emoji.txt"
  COMPONENT ${ZOO_INSTALL_COMPONENT})
install(FILES "${PROJECT_SOURCE_DIR}/assets/README.md"
  DESTINATION "${ZOO_DOC_DESTINATION}" RENAME "ASSETS.md"
  COMPONENT ${ZOO_INSTALL_COMPONENT})

# The manual page and the package's changelog, compressed as Debian keeps them (gzip -9n: the
# same bytes at every build). Made when configuring, and again when either source changes.
find_program(ZOO_GZIP gzip)
set(ZOO_MAN_PAGE "${ZOO_PACKAGING_DIR}/sevenday-zoo.6")
set(ZOO_CHANGELOG "${ZOO_PACKAGING_DIR}/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZOO_MAN_PAGE}" "${ZOO_CHANGELOG}")
if(ZOO_GZIP)
  set(zoo_packaged "${PROJECT_BINARY_DIR}/packaging")
  file(MAKE_DIRECTORY "${zoo_packaged}")
  foreach(pair "${ZOO_MAN_PAGE}|sevenday-zoo.6.gz" "${ZOO_CHANGELOG}|changelog.Debian.gz")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    execute_process(COMMAND "${ZOO_GZIP}" -9 -n -c "${from}"
      OUTPUT_FILE "${zoo_packaged}/${to}" RESULT_VARIABLE zoo_gzip_result)
    if(NOT zoo_gzip_result EQUAL 0)
      message(FATAL_ERROR "gzip ${from} failed")
    endif()
  endforeach()
  install(FILES "${zoo_packaged}/sevenday-zoo.6.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man6"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
  install(FILES "${zoo_packaged}/changelog.Debian.gz"
    DESTINATION "${ZOO_DOC_DESTINATION}"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
else()
  install(FILES "${ZOO_MAN_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
  install(FILES "${ZOO_CHANGELOG}" DESTINATION "${ZOO_DOC_DESTINATION}" RENAME "changelog.Debian"
    COMPONENT ${ZOO_INSTALL_COMPONENT})
endif()

# The game's documents: what the player meets (keys, files, the record), how it is built.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/"
  DESTINATION "${ZOO_DOC_DESTINATION}"
  COMPONENT ${ZOO_INSTALL_COMPONENT}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# What lintian is told to let pass, each with its reason (packaging/lintian-overrides).
install(FILES "${ZOO_PACKAGING_DIR}/lintian-overrides"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME "${ZOO_PACKAGE_NAME}"
  COMPONENT ${ZOO_INSTALL_COMPONENT})

# Validation of the launcher and the metainfo, as tests when the tools are at hand.
if(ZOO_BUILD_TESTS)
  find_program(ZOO_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(ZOO_APPSTREAMCLI appstreamcli)
  if(ZOO_DESKTOP_FILE_VALIDATE)
    add_test(NAME packaging.desktop_file
      COMMAND "${ZOO_DESKTOP_FILE_VALIDATE}" "${ZOO_DESKTOP_FILE}")
  endif()
  if(ZOO_APPSTREAMCLI)
    add_test(NAME packaging.metainfo
      COMMAND "${ZOO_APPSTREAMCLI}" validate --no-net "${ZOO_METAINFO_FILE}")
  endif()
endif()

# The Debian package: `cpack -G DEB` in the build directory.
set(CPACK_PACKAGE_NAME "${ZOO_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Seven-Day Zoo developers")
set(CPACK_PACKAGE_CONTACT "Seven-Day Zoo developers <dev@sevenday-zoo.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The package's own revision: the Debian version is <project version>-<revision>, and the newest
# entry of packaging/changelog names the same.
set(ZOO_DEBIAN_REVISION "1")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle zoo game: ten billion visitors in seven days")
# One string (several arguments to set() would make a list, joined with ";").
set(CPACK_PACKAGE_DESCRIPTION "七日动物园 (Seven-Day Zoo) is an idle zoo game played in portrait.\n\
From the first start you have seven days of real time to bring ten billion\n\
visitors to a zoo of fifteen animal areas: every area draws visitors each\n\
second, each visitor pays coins, and the coins buy levels and multiplier tiers\n\
for the areas and open the locked ones.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Only this component goes into the package, whatever else may gain install rules later.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${ZOO_INSTALL_COMPONENT};/")

set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_NAME "${ZOO_PACKAGE_NAME}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ZOO_DEBIAN_REVISION}")
file(STRINGS "${ZOO_CHANGELOG}" zoo_changelog_top LIMIT_COUNT 1)
if(NOT zoo_changelog_top MATCHES "^${ZOO_PACKAGE_NAME} \\(${PROJECT_VERSION}-${ZOO_DEBIAN_REVISION}\\)")
  message(WARNING "The newest entry of ${ZOO_CHANGELOG} is not ${PROJECT_VERSION}-${ZOO_DEBIAN_REVISION}: "
    "add an entry (${zoo_changelog_top})")
endif()
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")  # sevenday-zoo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sevenday-zoo.invalid/")
# The package's dependencies come from the program's libraries (dpkg-shlibdeps, in dpkg-dev);
# without dpkg-shlibdeps, the runtime libraries are named by hand. SDL_mixer and libcurl are
# named in both cases: the program loads them at run time (the sound when it starts, the
# connectivity probe when it runs), so dpkg-shlibdeps does not see them.
find_program(ZOO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZOO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcurl4")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libcurl4")
endif()

include(CPack)
