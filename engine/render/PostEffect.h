#pragma once

#include "engine/core/Component.h"

namespace engine {

class RenderImage;

// Base of a camera's post effects: components on the main camera's object that get the picture
// of the world after it is drawn and make the picture shown. With at least one active effect
// the render system draws the world into an image of the output's size, hands it to the
// effects in their component order (each effect's destination is the next one's source, the
// last one's is the output) and then draws the UI over the result as usual. Without any, the
// world is drawn straight to the output as before. Effects on other objects do nothing.
// Subclasses that override OnEnable/OnDisable call these first.
class PostEffect : public Component {
public:
    // Draws `source` into `destination`, through Graphics::Blit; whatever is not drawn stays as
    // the destination was (the camera's background for the output, transparent otherwise).
    virtual void OnRenderImage(RenderImage& source, RenderImage& destination) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
