/*
 * Sizes an image from its sprite.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  if (!sprite || !sprite->texture) return;
  // The sprite covers a fraction of the texture: 0.25 of 512 texels gives 128.
  rectTransform()->SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->texture->width()) * sprite->uvRect.z);
  rectTransform()->SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->texture->height()) * sprite->uvRect.w);
}

}  // namespace engine
