#pragma once
// The game's own QR reader, in three stages that report by events:
//   GetQRimage (finds symbols with QRCodeDetecter, samples module grids) -> QRreaderEvent
//   QRdecode (format, unmasking, error correction, segments)            -> QRdecoderEvent
// A listener of the first hands QRreaderEvent::data to QRdecode::setQR and calls startDecode.
#include "qr/reader/GetQRimage.h"
#include "qr/reader/LabelingClass.h"
#include "qr/reader/QRCodeDetecter.h"
#include "qr/reader/QRdecode.h"
#include "qr/reader/ReaderEvents.h"
