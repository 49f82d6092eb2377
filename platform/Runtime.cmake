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
