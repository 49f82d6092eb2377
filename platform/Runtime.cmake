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
