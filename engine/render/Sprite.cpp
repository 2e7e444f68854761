/*
 * Turns a PNG and an optional settings file beside it into a sprite, and works out the sprite's
 * box and texture coordinates. The loader, registered at startup, begins with a sprite over the
 * whole image and then lets the settings change it in place. A fault in either file ends the load
 * with null and a message. Pixel rectangles count down from the top of the image, while the pivot
 * and the box count up from the bottom.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"

namespace engine {
namespace {

// Wants exactly `count` numbers and writes them as it goes, so a fault part-way leaves the earlier
// ones in `out`. A call that passes &mPivot.x relies on y following x in memory.
bool ReadNumbers(const nlohmann::json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        std::string fault;
        if (!ReadJsonNumber(j[i], out[i], fault)) return false;
    }
    return true;
}

std::shared_ptr<Asset> LoadSpriteAsset(const std::filesystem::path& file, std::string_view path,
                                       std::string& error) {
    std::shared_ptr<Texture> texture = Texture::LoadPng(file, error);
    if (!texture) return nullptr;
    auto sprite = Sprite::Create(std::move(texture));
    std::filesystem::path settings = file;
    // "ball.png" looks for "ball.sprite.json".
    settings.replace_extension(".sprite.json");
    std::error_code ec;
    // With an error code the check returns false instead of throwing, and the sprite keeps its
    // defaults.
    if (std::filesystem::is_regular_file(settings, ec) &&
        !sprite->ApplySettingsFile(settings, error)) {
        error = settings.filename().string() + ": " + error;
        return nullptr;
    }
    return sprite;
}

struct SpriteLoaders {
    SpriteLoaders() { Resources::RegisterLoader(typeid(Sprite), ".png", LoadSpriteAsset); }
} const kSpriteLoaders;

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot,
                                       float pixelsPerUnit) {
    SpriteRect rect;
    if (texture)
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    auto sprite = std::make_shared<Sprite>();
    sprite->mTexture = std::move(texture);
    sprite->mRect = rect;
    sprite->mPivot = pivot;
    // Zero, negative and NaN fall back to 100, as size() divides by this.
    sprite->mPixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    sprite->mBorder = border;
    return sprite;
}

Bounds Sprite::bounds() const {
    Vector2 s = size();
    // At 200 × 100 pixels, 100 per unit and pivot (0.5, 0), the box runs from (-1, 0) to (1, 1).
    Vector3 lo(-mPivot.x * s.x, -mPivot.y * s.y, 0);
    return Bounds::FromMinMax(lo, lo + Vector3(s.x, s.y, 0));
}

Vector4 Sprite::UvRect() const {
    if (!mTexture || mTexture->width() == 0 || mTexture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(mTexture->width()), h = static_cast<float>(mTexture->height());
    return {mRect.x / w, mRect.y / h, (mRect.x + mRect.width) / w, (mRect.y + mRect.height) / h};
}

// Values are stored as they pass, so after false the sprite may be half changed; the loader drops
// it then.
bool Sprite::ApplySettingsFile(const std::filesystem::path& settings, std::string& error) {
    nlohmann::json j = ReadJsonFile(settings, error);
    if (j.is_discarded()) return false;
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (auto it = j.find("pivot"); it != j.end() && !ReadNumbers(*it, &mPivot.x, 2)) {
        error = "'pivot' must be [x, y]";
        return false;
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        float pixelsPerUnit = 0;
        if (!ReadJsonNumber(*it, pixelsPerUnit, error) || !(pixelsPerUnit > 0)) {
            error = "'pixelsPerUnit' must be a positive number";
            return false;
        }
        mPixelsPerUnit = pixelsPerUnit;
    }
    if (auto it = j.find("border"); it != j.end()) {
        if (!ReadNumbers(*it, &mBorder.x, 4) || mBorder.x < 0 || mBorder.y < 0 || mBorder.z < 0 ||
            mBorder.w < 0) {
            error = "'border' must be [left, bottom, right, top] in pixels";
            return false;
        }
    }
    if (auto it = j.find("rect"); it != j.end()) {
        float r[4];
        if (!ReadNumbers(*it, r, 4) || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
            r[0] + r[2] > (mTexture ? mTexture->width() : 0) ||
            r[1] + r[3] > (mTexture ? mTexture->height() : 0)) {
            error = "'rect' must be [x, y, width, height] inside the image";
            return false;
        }
        mRect = {r[0], r[1], r[2], r[3]};
    }
    // Comes last because the rect may have shrunk the sprite: borders of 20 left and 20 right fit
    // a 64 pixel image but not a 32 pixel rect.
    if (mBorder.x + mBorder.z > mRect.width || mBorder.y + mBorder.w > mRect.height) {
        error = "'border' is wider than the sprite";
        return false;
    }
    return true;
}

}  // namespace engine
