# Local stand-ins for the outside services: game services, rate prompt, application events.
find_package(nlohmann_json 3 REQUIRED)
add_library(platform_services
  services/Application.cpp
  services/JsonFile.cpp
  services/Overlay.cpp
  services/GameServices.cpp
  services/RatePrompt.cpp
)
target_link_libraries(platform_services PUBLIC platform platform_store nlohmann_json::nlohmann_json)

game_test(platform_services_tests
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/services_test.cpp
  LIBS platform_services)
