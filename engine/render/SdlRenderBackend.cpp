/*
 * Implements the engine's render backend on SDL's 2D renderer, with textures and render targets
 * handed out as ids. A frame runs from BeginFrame, which resets target, blend mode and clip and
 * clears the output, through DrawTriangles calls to EndFrame, which presents it or, offscreen,
 * flushes it to the memory surface. A blend mode is only remembered when set and is applied by the
 * next draw, while clip and target changes go to SDL at once. ReadPixels serves the finished
 * frame, from the surface or from a copy kept before presenting.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;
// Positions are held within this many pixels of the output.
constexpr float kFarAway = 1e6f;

// The clamp keeps a colour brighter than 1 from wrapping around in the byte: 1.2 gives 255, not
// 50.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height,
                                                                    std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlRenderBackend> {
        if (error) *error = what;
        return nullptr;
    };
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail("offscreen size must be from 1 to 16384 pixels each way");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kRgbaFormat);
    if (!surface)
        return fail(std::string("cannot create the offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return fail(std::string("cannot create the software renderer: ") + SDL_GetError());
    }
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->mRenderer = renderer;
    backend->mSurface = surface;
    backend->mSnapToPixels = true;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForRenderer(SDL_Renderer* renderer,
                                                                std::shared_ptr<void> owner) {
    if (!renderer) return nullptr;
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend());
    backend->mRenderer = renderer;
    backend->mOwner = std::move(owner);
    // RendererName asks SDL about mRenderer, so this has to come after it is set.
    backend->mSnapToPixels = backend->RendererName() == "software";
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return backend;
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures go first: destroying the renderer frees its textures too, and the map would then
    // hold dead pointers.
    for (auto& [id, texture] : mTextures) SDL_DestroyTexture(texture);
    mTextures.clear();
    if (mSurface) {
        // The renderer draws into the surface, so it is destroyed before it.
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }
    // A window's renderer belongs to `mOwner`, released after this.
}

int SdlRenderBackend::Width() const {
    if (mSurface) return mSurface->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int SdlRenderBackend::Height() const {
    if (mSurface) return mSurface->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

std::string SdlRenderBackend::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(mRenderer, &info) != 0) return "unknown";
    return info.name;
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(mRenderer, kRgbaFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error(std::string("SdlRenderBackend: cannot create a texture of ") +
                   std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
        return 0;
    }
    // Rows are tightly packed, so `rgba` must hold width * height * 4 bytes.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Counting starts at 1, which leaves 0 free to mean failure here and an untextured draw in
    // DrawTriangles.
    TextureId id = ++mNextTexture;
    mTextures[id] = texture;
    return id;
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
    auto it = mTextures.find(id);
    if (it == mTextures.end()) return;
    // Moves drawing back to the output before the current target disappears, so mTarget does not
    // go on naming a destroyed texture.
    if (mTarget == id) SetRenderTarget(0);
    SDL_DestroyTexture(it->second);
    mTextures.erase(it);
    mTargets.erase(id);
}

TextureId SdlRenderBackend::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || !SDL_RenderTargetSupported(mRenderer)) return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(mRenderer, kRgbaFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Error(std::string("SdlRenderBackend: cannot create a render target of ") +
                   std::to_string(width) + "x" + std::to_string(height) + ": " + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TextureId id = ++mNextTexture;
    mTextures[id] = texture;
    // The id sits in both collections: mTextures lets it be drawn and destroyed like an ordinary
    // texture, mTargets allows drawing into it.
    mTargets.insert(id);
    // A new target holds whatever memory it got: start it transparent.
    TextureId previous = mTarget;
    SetRenderTarget(id);
    Clear(Color::Clear());
    SetRenderTarget(previous);
    return id;
}

// Accepts 0 or an id from CreateRenderTarget; an ordinary texture is refused and the target stays
// as it was. mTarget changes only once SDL has switched, so it matches where drawing goes. A
// successful switch also removes the clip, so SetClip must come after it, and CreateRenderTarget,
// which switches there and back, drops the clip as well.
bool SdlRenderBackend::SetRenderTarget(TextureId target) {
    SDL_Texture* texture = nullptr;
    if (target != 0) {
        if (!mTargets.count(target)) return false;
        texture = mTextures.at(target);
    }
    if (SDL_SetRenderTarget(mRenderer, texture) != 0) {
        Log::Error(std::string("SdlRenderBackend: cannot switch the render target: ") +
                   SDL_GetError());
        return false;
    }
    mTarget = target;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    return true;
}

void SdlRenderBackend::Clear(const Color& color) {
    SDL_SetRenderDrawColor(mRenderer, ToByte(color.r), ToByte(color.g), ToByte(color.b),
                           ToByte(color.a));
    SDL_RenderClear(mRenderer);
}

void SdlRenderBackend::BeginFrame(const Color& clear) {
    mInFrame = true;
    // The clear below hits the current target, so one left set would be cleared in place of the
    // output.
    if (mTarget != 0) SetRenderTarget(0);
    mBlend = BlendMode::Alpha;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                           ToByte(clear.a));
    SDL_RenderClear(mRenderer);
}

void SdlRenderBackend::DrawTriangles(TextureId texture, const std::vector<RenderVertex>& vertices,
                                     const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        auto it = mTextures.find(texture);
        if (it == mTextures.end()) return;  // a texture of another backend, or gone
        sdlTexture = it->second;
    }
    mColors.resize(vertices.size());
    bool seen = false;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Color& c = vertices[i].color;
        SDL_Color sc{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        // Copies the four channel bytes in memory order, so the value reads back as an SDL_Color
        // on either byte order.
        std::memcpy(&mColors[i], &sc, sizeof sc);
        seen = seen || sc.a != 0;
    }
    // Blended at alpha 0 everywhere, the triangles leave every pixel as it was: they are not
    // sent. (The first frame of a fade-in draws its overlay so, and the software GL driver
    // would compile its texture pipeline for nothing.)
    if (!seen && mBlend == BlendMode::Alpha) return;
    static_assert(sizeof(SDL_Color) == sizeof(uint32_t));
    const int stride = static_cast<int>(sizeof(RenderVertex));
    // Positions go through a copy: a position that is not a number, or very far away (a
    // broken transform), must not reach SDL's rasterisers, and SDL's software renderer draws
    // upright textured quads as scaled blits on whole pixels, so there quads meeting at a
    // fractional coordinate would leave a gap unless snapped.
    mPositions.resize(vertices.size() * 2);
    // A NaN becomes 0 and 5e6 becomes 1e6; with snapping, 10.4 becomes 10 for each quad that
    // shares the edge.
    for (size_t i = 0; i < vertices.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            float v = vertices[i].position[k];
            v = std::isfinite(v) ? std::clamp(v, -kFarAway, kFarAway) : 0.f;
            mPositions[i * 2 + k] = mSnapToPixels ? std::round(v) : v;
        }
    }
    const float* positions = mPositions.data();
    const int positionStride = 2 * sizeof(float);
    // The blend mode is taken when the geometry is queued, so it may change between calls.
    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, ToSdl(mBlend));
    else
        SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(mBlend));
    // Colours and positions come from the copies, texture coordinates straight from `vertices`,
    // hence the different strides. The index count is cut to whole triangles: 8 indices give 8 / 3
    // * 3 = 6.
    SDL_RenderGeometryRaw(mRenderer, sdlTexture, positions, positionStride,
                          reinterpret_cast<const SDL_Color*>(mColors.data()), sizeof(uint32_t),
                          &vertices[0].uv.x, stride, static_cast<int>(vertices.size()),
                          indices.data(), static_cast<int>(indices.size() / 3 * 3), sizeof(int));
}

void SdlRenderBackend::SetClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Negative sizes count as empty, so they clip everything away rather than lifting the clip.
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    // SDL treats an empty clip rectangle as "no clipping"; clip to one pixel off-screen instead.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(mRenderer, &r);
}

void SdlRenderBackend::EndFrame() {
    // CopyFrame reads from the current target, so the output must be selected first.
    if (mTarget != 0) SetRenderTarget(0);
    mBlend = BlendMode::Alpha;
    mInFrame = false;
    mHasFrame = true;
    if (mSurface) {
        // SDL queues draw commands; flushing runs them, so the surface holds the finished frame.
        SDL_RenderFlush(mRenderer);
        return;
    }
    // Must come before the present, because the back buffer's content is undefined afterwards.
    if (mRetain) CopyFrame(mRetained, mRetainedWidth, mRetainedHeight);
    SDL_RenderPresent(mRenderer);
}

bool SdlRenderBackend::CopyFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = Width();
    height = Height();
    if (width <= 0 || height <= 0) return false;
    // Widened to size_t before multiplying, so a large frame does not overflow int; 640 x 480
    // needs 1228800 bytes.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_Rect all{0, 0, width, height};
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (SDL_RenderReadPixels(mRenderer, &all, kRgbaFormat, rgba.data(), width * 4) != 0) {
        Log::Error(std::string("SdlRenderBackend: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Returns false until a frame has ended. Offscreen and between frames, the pixels are read from
// the surface on demand. A window, whose back buffer cannot be relied on after presenting, gives
// the copy EndFrame kept, which exists only if SetRetainFrames(true) came before an EndFrame.
// During an offscreen frame there is no such copy, so the result is false.
bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!mHasFrame) return false;
    if (mSurface && !mInFrame) return CopyFrame(rgba, width, height);
    if (mRetained.empty()) return false;
    rgba = mRetained;
    width = mRetainedWidth;
    height = mRetainedHeight;
    return true;
}

}  // namespace engine
