#include "editor/edit/GallerySave.h"

namespace editor {

struct GallerySave::Impl {};

GallerySave::GallerySave(Report report) : report_(std::move(report)) {}
GallerySave::~GallerySave() = default;

bool GallerySave::supported() { return false; }

void GallerySave::save(std::function<platform::BitmapDataPtr()>) {}

}  // namespace editor
