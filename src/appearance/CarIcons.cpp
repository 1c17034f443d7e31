/*
 * Looks up one texture by car name and hands it to a UI image, tinting the image by whether the
 * load succeeded.
 */
#include "appearance/CarIcons.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"

namespace smk::CarIcons {

void Show(Engine& engine, const Ref<RawImage>& picture, const std::string& carName) {
    RawImage* image = picture.Get();
    if (!image) return;
    image->texture = Resources::Of(engine).LoadTexture(kFolder + carName);
    // White has to be set again on success, since an earlier call may have left the same picture
    // clear.
    image->color = image->texture ? Color::white : Color::clear;
}

}  // namespace smk::CarIcons
