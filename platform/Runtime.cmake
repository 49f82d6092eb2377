# The display-list runtime: display tree, timelines, frame loop.
add_library(platform
  Runtime.cpp
  display/DisplayObject.cpp
  display/DisplayObjectContainer.cpp
  display/Graphics.cpp
  display/Shapes.cpp
  display/Symbol.cpp
  display/MovieClip.cpp
  display/Stage.cpp
)
target_link_libraries(platform PUBLIC platform_core)

# Drawing with cairo and pango: the renderer, text fields and bitmaps.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RENDER_DEPS REQUIRED IMPORTED_TARGET cairo pangocairo)
add_library(platform_render
  display/TextField.cpp
  display/Bitmap.cpp
  render/TextLayout.cpp
  render/VectorPainter.cpp
  render/RasterCache.cpp
  render/BitmapSurfaces.cpp
  render/BoxBlur.cpp
  render/TreePainter.cpp
  render/Renderer.cpp
)
target_link_libraries(platform_render PUBLIC platform PRIVATE PkgConfig::RENDER_DEPS)

# Local saved state: JSON records in the user's data folder.
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_store
  store/Value.cpp
  store/JsonCodec.cpp
  store/AtomicFile.cpp
  store/SharedObject.cpp
)
target_link_libraries(platform_store PUBLIC platform_core PRIVATE nlohmann_json::nlohmann_json)

# Sounds, channels and the silent mixer on the runtime's clock.
target_sources(platform PRIVATE
  sound/Sound.cpp
  sound/Sounds.cpp
  sound/SoundMixer.cpp
  sound/SilentMixer.cpp
  sound/Wav.cpp
)
set_source_files_properties(sound/Sounds.cpp PROPERTIES
  COMPILE_DEFINITIONS GAME_SOURCE_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")

# SDL2_mixer output for the window program; tests of the game never need an audio device.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
if(TARGET SDL2::SDL2 AND TARGET SDL2_mixer::SDL2_mixer)
  add_library(platform_sdl_audio sound/SdlMixer.cpp)
  target_link_libraries(platform_sdl_audio PUBLIC platform PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer)
endif()
