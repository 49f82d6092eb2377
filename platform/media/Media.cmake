# Photo gallery, picture files, barcode decoder and camera: the stand-ins for the device's media.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MEDIA_DEPS REQUIRED IMPORTED_TARGET libpng zbar)
find_package(JPEG REQUIRED)
# JPEGs are decoded straight into the bitmap's layout (JCS_EXT_BGRA), which only libjpeg-turbo's
# jpeglib.h offers. A failed check is tried again at the next configure.
if(NOT GAME_JPEG_WRITES_BGRA)
  unset(GAME_JPEG_WRITES_BGRA CACHE)
endif()
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_INCLUDES ${JPEG_INCLUDE_DIRS})
check_cxx_source_compiles([[
#include <cstdio>
#include <jpeglib.h>
int main() { return int(JCS_EXT_BGRA); }
]] GAME_JPEG_WRITES_BGRA)
unset(CMAKE_REQUIRED_INCLUDES)
if(NOT GAME_JPEG_WRITES_BGRA)
  message(FATAL_ERROR
    "The jpeglib.h found in ${JPEG_INCLUDE_DIRS} lacks JCS_EXT_BGRA: libjpeg-turbo's jpeglib "
    "is needed. On Debian install libjpeg-dev (which is libjpeg62-turbo-dev; scripts/setup "
    "does), or point JPEG_INCLUDE_DIR and JPEG_LIBRARY at libjpeg-turbo.")
endif()
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
add_library(platform_media
  media/BackgroundWork.cpp
  media/ThreadsLeft.cpp
  media/PictureMemory.cpp
  media/ImageFiles.cpp
  media/JpegMarkers.cpp
  media/RowReducer.cpp
  media/FileReads.cpp
  media/PictureReads.cpp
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
          ${PROJECT_SOURCE_DIR}/tests/platform/picture_work_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/picture_scale_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/jpeg_markers_test.cpp
  LIBS platform_media platform_testing qr PkgConfig::MEDIA_DEPS JPEG::JPEG ZLIB::ZLIB)
game_test(platform_gallery_tests
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/gallery_test.cpp
  LIBS platform_media platform_testing qr)
game_test(platform_stall_tests
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/stalled_reads_test.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/refused_threads_test.cpp
  LIBS platform_media platform_testing qr JPEG::JPEG)
game_bench(media_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/media_bench.cpp
  LIBS platform_media qr PkgConfig::MEDIA_DEPS)
game_bench(gallery_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/gallery_bench.cpp
  LIBS platform_media)
# Reads one picture as the load screen does and prints its CPU time and peak memory.
if(GAME_BENCH)
  add_executable(picture_cost ${PROJECT_SOURCE_DIR}/bench/picture_cost.cpp)
  target_link_libraries(picture_cost PRIVATE platform_media PkgConfig::MEDIA_DEPS JPEG::JPEG ZLIB::ZLIB)
  target_include_directories(picture_cost PRIVATE ${PROJECT_SOURCE_DIR})
  # Ends a run with a stalled gallery, and picks a picture whose thumbnail is being read.
  add_executable(stall_cost ${PROJECT_SOURCE_DIR}/bench/stall_cost.cpp)
  target_link_libraries(stall_cost PRIVATE platform_media)
  target_include_directories(stall_cost PRIVATE ${PROJECT_SOURCE_DIR})
  # Fills the picker's pages and picks a photo, as in a window.
  add_executable(picker_cost ${PROJECT_SOURCE_DIR}/bench/picker_cost.cpp)
  target_link_libraries(picker_cost PRIVATE platform_media qr JPEG::JPEG ZLIB::ZLIB)
  target_include_directories(picker_cost PRIVATE ${PROJECT_SOURCE_DIR})
endif()
