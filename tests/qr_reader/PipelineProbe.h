#pragma once
// Runs the whole reader over a picture: every sampled grid goes to a decoder, as a listener of
// the first stage would hand it over.
#include "DecodeProbe.h"
#include "qr/reader/GetQRimage.h"

#include <string>
#include <vector>

namespace qrtest {

struct ReadOutcome {
    int grids = 0;                   // QR_IMAGE_READ_COMPLETE events
    std::vector<int> gridSizes;      // module bitmap sides, in event order
    std::vector<std::string> texts;  // QR_DECODE_COMPLETE texts, in event order
};

inline ReadOutcome readPicture(const platform::BitmapDataPtr& picture) {
    ReadOutcome out;
    qr::GetQRimage reader(picture);
    qr::QRdecode decoder;
    reader.addEventListener(qr::QRreaderEvent::QR_IMAGE_READ_COMPLETE,
                            platform::ListenerKey::tagged(&out, "grid"),
                            [&](platform::Event& e) {
                                auto& grid = dynamic_cast<qr::QRreaderEvent&>(e);
                                ++out.grids;
                                out.gridSizes.push_back(grid.imageData->width());
                                DecodeOutcome d = decodeMatrix(decoder, grid.data);
                                if (d.events) out.texts.push_back(d.text);
                            });
    reader.process();
    return out;
}

}  // namespace qrtest
