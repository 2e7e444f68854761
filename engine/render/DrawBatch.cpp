/*
 * Gathers vertices and indices in memory and passes them to the backend in as few calls as the
 * order of drawing allows. Rect and NineSlice build quads, while Quad and Triangles append to the
 * shared arrays after Use has settled the texture. A new texture or a clip change sends the
 * pending geometry first.
 */
#include "engine/render/DrawBatch.h"

#include <algorithm>

namespace engine {

void DrawBatch::Use(TextureId texture) {
    if (texture != mTexture && !mIndices.empty()) Flush();
    mTexture = texture;
}

void DrawBatch::Quad(TextureId texture, const std::array<RenderVertex, 4>& corners) {
    // Must come before `base` is read: a texture change empties the vertex array, and the indices
    // have to count from its new start.
    Use(texture);
    int base = static_cast<int>(mVertices.size());
    mVertices.insert(mVertices.end(), corners.begin(), corners.end());
    for (int i : {0, 1, 2, 0, 2, 3}) mIndices.push_back(base + i);
}

void DrawBatch::Rect(TextureId texture, float x, float y, float w, float h, const Vector4& uv,
                     const Color& color) {
    Quad(texture,
         {RenderVertex{{x, y}, color, {uv.x, uv.y}}, RenderVertex{{x + w, y}, color, {uv.z, uv.y}},
          RenderVertex{{x + w, y + h}, color, {uv.z, uv.w}},
          RenderVertex{{x, y + h}, color, {uv.x, uv.w}}});
}

void DrawBatch::NineSlice(TextureId texture, float x, float y, float w, float h, const Vector4& uv,
                          const Vector4& border, const Vector4& uvBorder, const Color& color) {
    // Columns: left border, middle, right border; rows: top border, middle, bottom border.
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Borders wider than the rectangle shrink in proportion: left 30 and right 30 in a width of 40
    // scale by 2/3 to 20 each. The texture borders are not scaled, so the corners are squeezed,
    // not cropped.
    float sx = left + right > w && left + right > 0 ? w / (left + right) : 1.f;
    float sy = top + bottom > h && top + bottom > 0 ? h / (top + bottom) : 1.f;
    left *= sx;
    right *= sx;
    top *= sy;
    bottom *= sy;
    const float xs[4] = {x, x + left, x + w - right, x + w};
    const float ys[4] = {y, y + top, y + h - bottom, y + h};
    // Both border vectors run left, bottom, right, top, while rows go from top to bottom; that is
    // why the second row starts at the w part and the last one at the y part.
    const float us[4] = {uv.x, uv.x + uvBorder.x, uv.z - uvBorder.z, uv.z};
    const float vs[4] = {uv.y, uv.y + uvBorder.w, uv.w - uvBorder.y, uv.w};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A border of 0, or a middle squeezed to nothing, leaves an empty cell that needs no
            // quad.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            Quad(texture,
                 {RenderVertex{{xs[col], ys[row]}, color, {us[col], vs[row]}},
                  RenderVertex{{xs[col + 1], ys[row]}, color, {us[col + 1], vs[row]}},
                  RenderVertex{{xs[col + 1], ys[row + 1]}, color, {us[col + 1], vs[row + 1]}},
                  RenderVertex{{xs[col], ys[row + 1]}, color, {us[col], vs[row + 1]}}});
        }
}

void DrawBatch::Triangles(TextureId texture, const RenderVertex* vertices, int vertexCount,
                          const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    Use(texture);
    int base = static_cast<int>(mVertices.size());
    mVertices.insert(mVertices.end(), vertices, vertices + vertexCount);
    // One or two indices left over after the last full triple are dropped.
    for (int i = 0; i + 2 < indexCount; i += 3)
        for (int k = 0; k < 3; ++k) {
            int index = indices[i + k];
            // An index outside the given vertices is pointed at the first one, so it cannot reach
            // another shape's vertices or run past the array.
            mIndices.push_back(index >= 0 && index < vertexCount ? base + index : base);
        }
}

void DrawBatch::SetClip(const std::optional<PixelRect>& clip) {
    // The pending geometry belongs to the old clip and has to be drawn before the backend
    // switches.
    Flush();
    mBackend.SetClip(clip);
}

void DrawBatch::Flush() {
    if (!mIndices.empty()) {
        mBackend.DrawTriangles(mTexture, mVertices, mIndices);
        ++mDrawCalls;
    }
    mVertices.clear();
    mIndices.clear();
}

}  // namespace engine
