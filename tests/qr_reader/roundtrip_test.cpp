#include "SymbolBuilder.h"
#include "qr/reader/QRreader.h"

#include <gtest/gtest.h>
