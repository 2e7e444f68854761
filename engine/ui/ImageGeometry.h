#pragma once

#include "engine/core/Math.h"
#include "engine/render/EnumField.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// fillOrigin values per fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Geometry of images, as pure functions of rectangles (canvas units, y up). `uv` rectangles
// give the texture coordinates at the position rectangle's min corner (x, y) and its max corner
// (x + width, y + height); positions in between map linearly.
namespace ImageGeometry {

// The rectangle as one quad.
void Simple(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color& color);

// Nine-slice: the corners keep their size (`border` = left, bottom, right, top, in canvas
// units; shrunk in proportion when the rectangle is smaller than the two borders), the edges
// stretch along one axis and the centre (unless !fillCenter) along both. `innerUv` are the
// texture coordinates of the centre piece.
void Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv, const Rect& innerUv,
            const Vector4& border, bool fillCenter, const Color& color);

// The part of the rectangle shown at `amount` (0..1):
//   Horizontal / Vertical  a strip from the origin edge
//   Radial90               a sector around the origin corner, from one edge to the other
//   Radial180              a half-disc sector around the middle of the origin edge
//   Radial360              a sector around the centre, starting from the origin side
// Clockwise sweeps run clockwise as seen on the screen. Nothing at 0, the whole rectangle at 1.
void Filled(UiMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin,
            float amount, bool clockwise, const Color& color);

// The largest rectangle of the sprite's aspect (`size`) inside `rect`, placed by `pivot`
// along the axis with room to spare.
Rect PreserveAspect(const Rect& rect, const Vector2& size, const Vector2& pivot);

}  // namespace ImageGeometry

template <>
struct FieldCodec<ImageType> : EnumFieldCodec<ImageType> {
    static constexpr const char* kNames[] = {"Simple", "Sliced", "Filled"};
};

template <>
struct FieldCodec<FillMethod> : EnumFieldCodec<FillMethod> {
    static constexpr const char* kNames[] = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                             "Radial360"};
};

}  // namespace engine
