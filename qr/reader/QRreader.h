#pragma once
// The game's own QR reader, in stages that report by events:
//   GetQRimage (finds symbols, samples their module grids) -> QRreaderEvent per symbol
//   QRdecode (format, unmasking, error correction, segments) -> QRdecoderEvent
// A listener of the first hands QRreaderEvent::data to QRdecode::setQR and calls startDecode.
// Callers that only want the text use readText.
#include "qr/reader/GetQRimage.h"
#include "qr/reader/QRdecode.h"
#include "qr/reader/ReaderEvents.h"

#include <optional>
#include <string>

namespace qr {

// The text of the first symbol in the bitmap that decodes, or nothing when none does.
std::optional<std::string> readText(const platform::BitmapDataPtr& bitmap);

}  // namespace qr
