#pragma once

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"

namespace engine {

class Sprite;

// A sprite (or a plain colour without one) drawn in the rectangle:
//   Simple  stretched over the rectangle (or fitted inside it with preserveAspect)
//   Sliced  nine-slice by the sprite's borders (simple when it has none)
//   Filled  only the part given by fillAmount (0..1, held there) and fillMethod/fillOrigin/
//           fillClockwise (see ImageGeometry::Filled)
// It takes pointer events over its whole rectangle, whatever part is filled.
// Sizes: one sprite pixel is one canvas unit for a sprite of 100 pixels per unit.
class Image : public Graphic {
public:
    static constexpr float kReferencePixelsPerUnit = 100;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;  // "imageType" in prefab nodes
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's size in canvas units (anchors pulled together).
    void SetNativeSize();
    // The sprite's size in canvas units, (0, 0) without one.
    Vector2 NativeSize() const;

    void PopulateMesh(UiMesh& mesh) override;
    const Texture* MainTexture() override;
    Vector2 PreferredSize() const override;

    static void Declare(TypeBuilder<Image>& t);

private:
    float mFillAmount = 1;
};

}  // namespace engine
