#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawBatch.h"

namespace engine {

class RenderSystem;
class Texture;

// What a renderer draws with in one frame.
struct RenderContext {
    DrawBatch& batch;
    const CameraView& view;
    RenderSystem& system;

    // The backend texture for `texture` (uploaded on first use); 0 when it has no pixels.
    TextureId TextureFor(const Texture& texture) const;
};

// Base of everything drawn in the world. The world is drawn in order of sorting layer (its index
// in the project's sorting layers), then sorting order, then creation (older first); renderers
// whose bounds miss the camera's view are skipped. A renderer takes part while it is active and
// enabled (subclasses that override OnEnable/OnDisable call these first).
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    Renderer();
    Renderer(const Renderer& other);

    // The world box of what it draws.
    virtual Bounds bounds() const = 0;
    // Whether its box, as it is now, meets what the main camera showed in the last frame: false
    // while it is inactive or disabled, before the first frame and after a frame without a
    // camera. Worked out when asked (frames need not test every renderer); a move of the
    // renderer shows at once, a move of the camera from the next frame.
    bool isVisible() const;

    int SortingLayerIndex() const;
    // A number that grows with every renderer made (copies are newer than their originals).
    uint64_t CreationOrder() const { return mCreationOrder; }

    // Once a frame before drawing, whether visible or not: trails record, particles move.
    virtual void PrepareFrame() {}
    // Adds its geometry to the frame.
    virtual void Render(RenderContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The world box around `local` (a box in the object's own space, flat in z) as the transform
    // places it; kept while neither the box nor the transform's world matrix changes, since most
    // renderers stand still and every frame asks.
    Bounds WorldBoundsOf(const Bounds& local) const;

private:
    struct BoundsCache {
        Bounds local;
        Bounds world;
        uint64_t worldStamp = 0;  // 0: nothing kept (stamps start at 1)
    };

    uint64_t mCreationOrder;
    mutable NotCopied<BoundsCache> mBounds;
};

}  // namespace engine
