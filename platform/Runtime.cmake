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

# Local saved state: JSON records in the user's data folder.
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_store
  store/Value.cpp
  store/JsonCodec.cpp
  store/AtomicFile.cpp
  store/SharedObject.cpp
)
target_link_libraries(platform_store PUBLIC platform_core PRIVATE nlohmann_json::nlohmann_json)
