/*
 * Runs the engine's frame, from the camera step to the finished output, and owns what the backend
 * needs for it: uploaded textures, pooled render targets and the output image. Components enter
 * and leave its lists as they are enabled and disabled, and RenderFrame reads those lists. The
 * lists hold Refs that are checked before use, since an object may be gone by then. Texture and
 * target ids belong to one backend, so they are given back to it before it is replaced. The frame
 * counter drives the ageing of pooled images and tells whether there is a frame to capture.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

void AddRenderSystem(RenderSystem& system, Engine& engine) {
    engine.AddSystem(
        FramePhase::Render, [&system] { system.RenderFrame(); }, RenderSystem::kPhaseOrder);
}

constinit EngineLocal<RenderSystem> gSystem(&AddRenderSystem);

// Released temporary images are kept this many frames for reuse.
constexpr int64_t kKeepImageFrames = 4;
// Bounds each side of a temporary image; GetTemporaryImage clamps to it instead of failing.
constexpr int kMaxImageSize = 16384;

// Adding an item twice leaves one entry, at its first position.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

// Also sweeps out entries whose object is gone, so dead Refs do not pile up.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    return gSystem.Get();
}

RenderSystem* RenderSystem::TryGet() {
    return gSystem.TryGet();
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Must run while mBackend still exists, since the backend frees the render targets.
    DropTemporaryImages();
    if (mBackend)
        for (auto& [key, entry] : mTextures) mBackend->DestroyTexture(entry.id);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // The old backend has to free its images and textures before it is replaced: their ids mean
    // nothing to the new one.
    DropTemporaryImages();
    if (mBackend)
        for (auto& [key, entry] : mTextures) mBackend->DestroyTexture(entry.id);
    // Emptying the cache makes TextureFor upload each texture again when it is next drawn.
    mTextures.clear();
    mBackend = std::move(backend);
    // Lets a new backend without render targets be reported once as well.
    mReportedNoTargets = false;
    if (mBackend) mBackend->SetRetainFrames(mRetainFrames);
}

RenderBackend& RenderSystem::Backend() {
    if (!mBackend)
        SetBackend(std::make_unique<NullRenderBackend>(ProjectSettings::ReferenceWidth(),
                                                       ProjectSettings::ReferenceHeight()));
    return *mBackend;
}

void RenderSystem::SetRetainFrames(bool retain) {
    mRetainFrames = retain;
    if (mBackend) mBackend->SetRetainFrames(retain);
}

int RenderSystem::AddOverlay(std::function<void(RenderBackend&)> painter, int order) {
    int id = ++mNextOverlayId;
    mOverlays.push_back(Overlay{id, order, std::move(painter)});
    // The stable sort keeps overlays of equal order in the order they were added: orders 0, 5 and
    // then another 0 are painted as first, third, second.
    std::stable_sort(mOverlays.begin(), mOverlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(mOverlays, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::Register(Renderer* r) {
    // A slot marked as removed does not count as a match, so a renderer disabled and enabled again
    // within a frame gets a new slot. The new one lies beyond mFrameRendererCount and the old one
    // still serves the current frame, so the renderer is drawn once.
    for (const RendererSlot& slot : mRenderers)
        if (!slot.removed && slot.renderer.Get() == r) return;
    mRenderers.push_back(RendererSlot{Ref<Renderer>(r)});
}
void RenderSystem::Unregister(Renderer* r) {
    auto leaves = [r](const RendererSlot& slot) {
        return !slot.renderer || slot.renderer.Get() == r;
    };
    // Outside a frame nobody is walking the list by index, so the slot can go at once.
    if (!mInFrame) {
        std::erase_if(mRenderers, leaves);
        return;
    }
    // Erasing here would shift the slots under RenderFrame's index and leave mFrameRendererCount
    // larger than the list; marking keeps both valid until the walk ends.
    for (RendererSlot& slot : mRenderers)
        if (leaves(slot)) slot.removed = true;
    mRemovedInFrame = true;
}
void RenderSystem::Register(Camera* c) {
    AddUnique(mCameras, c);
}
void RenderSystem::Unregister(Camera* c) {
    RemoveItem(mCameras, c);
}
void RenderSystem::Register(VirtualCamera* c) {
    AddUnique(mVirtualCameras, c);
}
void RenderSystem::Unregister(VirtualCamera* c) {
    RemoveItem(mVirtualCameras, c);
}
void RenderSystem::Register(CameraBrain* b) {
    AddUnique(mBrains, b);
}
void RenderSystem::Unregister(CameraBrain* b) {
    RemoveItem(mBrains, b);
}
void RenderSystem::Register(PostEffect* e) {
    AddUnique(mPostEffects, e);
}
void RenderSystem::Unregister(PostEffect* e) {
    RemoveItem(mPostEffects, e);
}

std::shared_ptr<RenderImage> RenderSystem::GetTemporaryImage(int width, int height) {
    // A size of 0 or less becomes 1, so an effect that halves its images repeatedly still gets a
    // usable one.
    width = std::clamp(width, 1, kMaxImageSize);
    height = std::clamp(height, 1, kMaxImageSize);
    // Only an exact size match is reused. The image keeps its old content, so whoever takes it
    // must overwrite or clear it.
    for (PooledImage& entry : mImagePool) {
        if (entry.taken || entry.image->width() != width || entry.image->height() != height)
            continue;
        entry.taken = true;
        entry.lastUsed = mFramesDrawn;
        return entry.image;
    }
    TextureId id = Backend().CreateRenderTarget(width, height);
    // Nothing is added to the pool on failure, so the next request asks the backend again.
    if (id == 0) return nullptr;
    std::shared_ptr<RenderImage> image(new RenderImage(width, height, id, false));
    mImagePool.push_back(PooledImage{image, true, mFramesDrawn});
    return image;
}

// The image stays in the pool, ready for the next request of its size. Null, or an image that is
// not in the pool, matches no entry and changes nothing.
void RenderSystem::ReleaseTemporaryImage(const std::shared_ptr<RenderImage>& image) {
    for (PooledImage& entry : mImagePool)
        if (entry.image == image) entry.taken = false;
}

std::vector<RenderSystem::TemporaryImageInfo> RenderSystem::TemporaryImages() const {
    std::vector<TemporaryImageInfo> out;
    for (const PooledImage& entry : mImagePool)
        out.push_back({entry.image->width(), entry.image->height(), entry.taken});
    return out;
}

void RenderSystem::TrimTemporaryImages() {
    for (PooledImage& entry : mImagePool) {
        if (!entry.taken) continue;
        // Kept past its frame it would be made anew every frame after.
        entry.taken = false;
        if (!mReportedUnreleased) {
            mReportedUnreleased = true;
            Log::Error(
                "RenderSystem: a temporary image was not released in its frame; "
                "released at the end of the frame");
        }
    }
    // An image last taken at frame count 10 is kept while the count is at most 14 and destroyed
    // when it reaches 15.
    std::erase_if(mImagePool, [this](PooledImage& entry) {
        if (entry.lastUsed + kKeepImageFrames >= mFramesDrawn) return false;
        if (mBackend) mBackend->DestroyTexture(entry.image->mTexture);
        // Someone may still hold the shared pointer; a zero texture makes IsValid false for them
        // instead of leaving a dead id.
        entry.image->mTexture = 0;
        return true;
    });
}

void RenderSystem::DropTemporaryImages() {
    for (PooledImage& entry : mImagePool) {
        if (mBackend) mBackend->DestroyTexture(entry.image->mTexture);
        entry.image->mTexture = 0;
    }
    mImagePool.clear();
    // Clearing the flag turns the output image invalid for those who still hold it, as its texture
    // is 0 already. RunPostEffects makes a new one when needed.
    if (mOutputImage) mOutputImage->mOutput = false;  // of the old backend
    mOutputImage.reset();
}

std::vector<Ref<PostEffect>> RenderSystem::CameraEffects(Camera* camera) const {
    std::vector<Ref<PostEffect>> effects;
    // Nothing to look for in the usual frame, which has no effect anywhere.
    if (mPostEffects.empty() || !camera) return effects;
    // Refs are returned because an effect may destroy a later one while the chain runs.
    for (PostEffect* effect : camera->gameObject()->GetComponents<PostEffect>())
        if (effect->isActiveAndEnabled()) effects.emplace_back(effect);
    return effects;
}

// Passes the picture along a chain: with three effects it goes from world to one temporary image,
// to a second, and then to the output. Expects a world image taken from the pool and releases it
// at the end.
void RenderSystem::RunPostEffects(const std::vector<Ref<PostEffect>>& effects,
                                  const std::shared_ptr<RenderImage>& world) {
    RenderBackend& backend = Backend();
    const int width = world->width(), height = world->height();
    if (!mOutputImage) mOutputImage.reset(new RenderImage(width, height, 0, true));
    // The output image object is reused across frames, so its size is refreshed in case the
    // backend's output was resized.
    mOutputImage->mWidth = backend.Width();
    mOutputImage->mHeight = backend.Height();

    std::shared_ptr<RenderImage> source = world;
    for (size_t i = 0; i < effects.size(); ++i) {
        std::shared_ptr<RenderImage> destination =
            i + 1 < effects.size() ? GetTemporaryImage(width, height) : nullptr;
        // The last effect draws to the output. So does an earlier one when no temporary image can
        // be had, and then the loop stops after it and the remaining effects are left out.
        if (!destination) destination = mOutputImage;
        const bool last = destination == mOutputImage;
        backend.SetRenderTarget(last ? 0 : destination->texture());
        // A pooled image still shows its previous use. The output is not cleared, as BeginFrame
        // has filled it with the background.
        if (!last) backend.Clear(Color::Clear());
        // The previous effect may have left another blend mode behind.
        backend.SetBlendMode(BlendMode::Alpha);
        // An earlier effect may have switched this one off: the picture passes through.
        PostEffect* effect = effects[i].Get();
        if (effect && effect->isActiveAndEnabled()) {
            effect->OnRenderImage(*source, *destination);
            ++mStats.postEffects;
        } else {
            Graphics::Blit(*source, *destination);
        }
        // Releasing the source here lets a later step draw into it again, so a long chain needs
        // only two images besides the world. The world itself is kept until the end.
        if (source != world) ReleaseTemporaryImage(source);
        source = destination;
        if (last) break;
    }
    ReleaseTemporaryImage(world);
    // The overlays that follow must land on the output, blended by alpha.
    backend.SetRenderTarget(0);
    backend.SetBlendMode(BlendMode::Alpha);
}

// An active camera tagged "MainCamera" wins wherever it stands in the list; otherwise the active
// camera registered first is used, and with none the result is null.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (const auto& ref : mCameras) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

TextureId RenderSystem::TextureFor(const Texture& texture) {
    auto it = mTextures.find(texture.GetInstanceID());
    // The cached upload is good only while the version matches; after a pixel change the old
    // texture is destroyed and a new one made below.
    if (it != mTextures.end() && it->second.version == texture.Version()) return it->second.id;
    RenderBackend& backend = Backend();
    if (it != mTextures.end()) {
        backend.DestroyTexture(it->second.id);
        mTextures.erase(it);
    }
    if (texture.width() <= 0 || texture.height() <= 0) return 0;
    TextureId id =
        backend.CreateTexture(texture.width(), texture.height(), texture.Pixels().data());
    // Failures are not cached, so the next draw tries again.
    if (id == 0) return 0;
    // The Ref lets PurgeTextures notice that the texture is gone; the const_cast is there because
    // Ref takes a non-const pointer.
    mTextures[texture.GetInstanceID()] =
        CachedTexture{Ref<Texture>(const_cast<Texture*>(&texture)), id, texture.Version()};
    return id;
}

void RenderSystem::PurgeTextures() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (!it->second.texture) {
            // The entry outlives its texture object until this sweep, which then frees the
            // backend's copy.
            if (mBackend) mBackend->DestroyTexture(it->second.id);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::UpdateCameraRig() {
    const float dt = Time::unscaledDeltaTime();
    // Copies (a camera's step may add or remove cameras) whose room is kept from frame to frame.
    mFrameCameras.assign(mVirtualCameras.begin(), mVirtualCameras.end());
    // All virtual cameras take their step before any brain does, so the brains run after this
    // frame's following is finished.
    for (auto& ref : mFrameCameras)
        if (VirtualCamera* c = ref.Get(); c && c->isActiveAndEnabled()) c->UpdateFollow(dt);
    mFrameBrains.assign(mBrains.begin(), mBrains.end());
    for (auto& ref : mFrameBrains)
        if (CameraBrain* b = ref.Get(); b && b->isActiveAndEnabled()) b->UpdateCamera(dt);
    // Drops the Refs but keeps the allocated room.
    mFrameCameras.clear();
    mFrameBrains.clear();
}

void RenderSystem::RenderFrame() {
    // Comes first so that the renderers' steps and the view taken below follow the moved camera.
    UpdateCameraRig();

    // The frame walks the renderers enabled when it began; those that leave meanwhile are swept
    // when it ends (also when a step throws).
    struct RendererWalk {
        RenderSystem& system;
        explicit RendererWalk(RenderSystem& s) : system(s) {
            system.mInFrame = true;
            system.mFrameRendererCount = system.mRenderers.size();
        }
        // Clears the in-frame state before sweeping; from here on Unregister erases directly
        // again.
        ~RendererWalk() {
            system.mInFrame = false;
            system.mFrameRendererCount = 0;
            if (!system.mRemovedInFrame) return;
            system.mRemovedInFrame = false;
            std::erase_if(system.mRenderers, [](const RendererSlot& slot) { return slot.removed; });
        }
    } walk(*this);
    // Indexed, not iterated: a step may enable renderers, which grows the list.
    for (size_t i = 0; i < mFrameRendererCount; ++i)
        if (Renderer* r = mRenderers[i].renderer.Get(); r && r->isActiveAndEnabled())
            r->PrepareFrame();

    RenderBackend& backend = Backend();
    Camera* camera = MainCamera();
    mStats = FrameStats{};
    const Color background = camera ? camera->backgroundColor : Color::Black();
    std::vector<Ref<PostEffect>> effects;
    // Stays empty when no geometry is built, so neither an image is taken nor an effect run.
    if (mBuildsGeometry) effects = CameraEffects(camera);
    std::shared_ptr<RenderImage> world;
    if (!effects.empty()) {
        world = GetTemporaryImage(backend.Width(), backend.Height());
        // Without an image the world goes straight to the output and the effects are skipped, with
        // one error per backend rather than one per frame.
        if (!world && !mReportedNoTargets) {
            mReportedNoTargets = true;
            Log::Error(
                "RenderSystem: the render backend has no render targets; post effects "
                "are left out");
        }
    }
    backend.BeginFrame(background);
    if (world) {
        // Must follow BeginFrame, which sends drawing back to the output.
        backend.SetRenderTarget(world->texture());
        backend.Clear(background);
    }
    CameraView view;
    if (camera) view = camera->View();
    // Renderer::isVisible answers against this view when asked, so a frame that builds no
    // geometry collects nothing.
    const Bounds visible = view.VisibleBounds();
    // Reset first so that a frame without a camera does not keep the box of an earlier one.
    mLastVisibleBounds.reset();
    if (camera) mLastVisibleBounds = visible;
    std::vector<WorldItem>& items = mFrameItems;
    if (mBuildsGeometry) CollectVisibleRenderers(camera, visible, items);
    // Renderers on sorting layers after "UI" wait until the UI is drawn.
    auto overUi = items.end();
    if (!items.empty()) {
        const std::vector<std::string>& layers = ProjectSettings::SortingLayers();
        // With layers "Default", "UI", "Top" this is 1, so only items on "Top" wait. Without a
        // "UI" layer it equals the number of layers, and nothing is held back.
        const int uiLayer =
            static_cast<int>(std::find(layers.begin(), layers.end(), "UI") - layers.begin());
        // The binary search works because the items are already sorted by layer first.
        overUi = std::partition_point(items.begin(), items.end(), [uiLayer](const WorldItem& item) {
            return item.layer <= uiLayer;
        });
    }
    DrawRenderers({items.begin(), overUi}, view);
    // Runs before the overlays, so the effects do not touch the UI.
    if (world) RunPostEffects(effects, world);
    // A painter may add or remove overlays: walk a copy.
    std::vector<Overlay>& overlays = mFrameOverlays;
    overlays.assign(mOverlays.begin(), mOverlays.end());
    for (auto& overlay : overlays) {
        // One painter's clip must not cut off the next.
        backend.SetClip(std::nullopt);
        overlay.painter(backend);
    }
    backend.SetClip(std::nullopt);
    // Drawn after the effects have run, so these renderers are not changed by them.
    DrawRenderers({overUi, items.end()}, view);
    // Emptied, not freed: their room serves the next frame.
    items.clear();
    overlays.clear();
    backend.EndFrame();
    // Counted before trimming, which measures the age of pooled images by this number.
    ++mFramesDrawn;
    // Waits until the frame has ended, so no texture is destroyed between being drawn with and
    // EndFrame.
    PurgeTextures();
    if (!mImagePool.empty()) TrimTemporaryImages();
}

void RenderSystem::CollectVisibleRenderers(const Camera* camera, const Bounds& visible,
                                           std::vector<WorldItem>& items) {
    items.clear();
    // Stops at the count taken when the frame began: renderers enabled during it have not had
    // their PrepareFrame and wait for the next frame.
    for (size_t i = 0; i < mFrameRendererCount; ++i) {
        Renderer* r = mRenderers[i].renderer.Get();
        if (!r || !r->isActiveAndEnabled()) continue;
        // Counted before the view test, so the statistic includes active renderers that are out of
        // sight.
        ++mStats.renderers;
        if (!camera || !r->bounds().Intersects2D(visible)) continue;
        items.push_back(WorldItem{r, r->SortingLayerIndex(), r->sortingOrder, r->CreationOrder()});
    }
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Creation order settles ties, so overlapping renderers of equal layer and order do not
        // swap places between frames.
        return a.created < b.created;
    });
}

void RenderSystem::DrawRenderers(std::span<const WorldItem> items, const CameraView& view) {
    if (items.empty()) return;
    // Added up, not assigned, because a frame calls this once below the UI and once above it.
    mStats.drawn += static_cast<int>(items.size());
    DrawBatch batch(Backend());
    RenderContext context{batch, view, *this};
    for (const WorldItem& item : items) item.renderer->Render(context);
    // Whatever the batch still holds must reach the present target before RenderFrame switches
    // targets or paints the UI; the draw calls are read afterwards so that this last one counts.
    batch.Flush();
    mStats.drawCalls += batch.DrawCalls();
}

std::shared_ptr<Texture> RenderSystem::CaptureLastFrame() {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Before the first frame the backend is not even asked, so none is created just for this call.
    if (mFramesDrawn == 0 || !Backend().ReadPixels(rgba, width, height)) return nullptr;
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

bool RenderSystem::Screenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Both causes end here, and the message tells them apart by the frame count.
    if (mFramesDrawn == 0 || !Backend().ReadPixels(rgba, width, height)) {
        Log::Error("Screenshot " + file.string() + ": " +
                   (mFramesDrawn == 0 ? std::string("no frame has been drawn yet")
                                      : std::string("the render backend keeps no pixels "
                                                    "(use an offscreen or window backend)")));
        return false;
    }
    std::string error;
    if (!Texture::SavePng(file, width, height, rgba, error)) {
        Log::Error("Screenshot " + file.string() + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
