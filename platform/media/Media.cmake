# Photo gallery, picture files, barcode decoder and camera: the stand-ins for the device's media.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MEDIA_DEPS REQUIRED IMPORTED_TARGET libpng zbar)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)
add_library(platform_media
  media/BackgroundWork.cpp
  media/ImageFiles.cpp
  media/GalleryFiles.cpp
  media/GalleryPicker.cpp
  media/CameraRoll.cpp
  media/Loader.cpp
  media/BarcodeDecoder.cpp
)
target_link_libraries(platform_media PUBLIC platform platform_render platform_services
                      PRIVATE PkgConfig::MEDIA_DEPS JPEG::JPEG Threads::Threads)

game_test(platform_media_tests
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/media_test.cpp
  LIBS platform_media platform_testing qr JPEG::JPEG)
game_bench(media_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/media_bench.cpp
  LIBS platform_media qr PkgConfig::MEDIA_DEPS)
