#include "platform/bitmap/BitmapFilters.h"

#include <gtest/gtest.h>

using namespace platform;
