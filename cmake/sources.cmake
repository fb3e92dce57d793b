# The source lists of the game's libraries, one per layer, for the desktop build
# (CMakeLists.txt) and the web build (web/CMakeLists.txt) alike. ZOO_ROOT is the top of the
# tree. A new .cpp in a folder is picked up at the next build (CONFIGURE_DEPENDS).
file(GLOB ZOO_ENGINE_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/engine/*.cpp)
file(GLOB ZOO_RECORD_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/record/*.cpp)
file(GLOB ZOO_KIT_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/kit/*.cpp)
file(GLOB ZOO_GAME_SOURCES CONFIGURE_DEPENDS
  ${ZOO_ROOT}/save/*.cpp ${ZOO_ROOT}/app/*.cpp ${ZOO_ROOT}/services/*.cpp ${ZOO_ROOT}/game/*.cpp
  ${ZOO_ROOT}/areas/*.cpp ${ZOO_ROOT}/animals/*.cpp)
file(GLOB ZOO_DESKTOP_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/desktop/*.cpp)
file(GLOB ZOO_HEADLESS_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/platform/headless/*.cpp)
file(GLOB ZOO_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/platform/web/*.cpp)
file(GLOB ZOO_PROGRAM_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/program/*.cpp)
list(FILTER ZOO_PROGRAM_SOURCES EXCLUDE REGEX "/main\\.cpp$")

# The SDL backend: what a browser page uses of it too, and what only the desktop has (its
# main loop, and the connectivity probe on libcurl).
file(GLOB ZOO_SDL_SOURCES CONFIGURE_DEPENDS ${ZOO_ROOT}/platform/sdl/*.cpp)
set(ZOO_SDL_DESKTOP_SOURCES ${ZOO_ROOT}/platform/sdl/sdl_main.cpp ${ZOO_ROOT}/platform/sdl/curl_connectivity.cpp)
set(ZOO_SDL_SHARED_SOURCES ${ZOO_SDL_SOURCES})
list(REMOVE_ITEM ZOO_SDL_SHARED_SOURCES ${ZOO_SDL_DESKTOP_SOURCES})
