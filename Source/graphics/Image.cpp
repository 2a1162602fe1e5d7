#include "graphics/Image.h"

#include "foundation/DefaultAllocator.h"

namespace Quorvane {

Image* Image::Create() { return DefaultAllocator<void>::New<Image>(); }

void DestroyImage(Image* image) {
    if (image == nullptr) return;
    // A reader that failed half way may still hold its buffer.
    DefaultAllocator<void>::Free(image->mpPixels);
    image->mpPixels = nullptr;
    DefaultAllocator<void>::Delete(image);
}

} // namespace Quorvane
