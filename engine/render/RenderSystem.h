#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class CameraBrain;
struct CameraView;
template <class T>
class EngineLocal;
class PostEffect;
class RenderImage;
class Renderer;
class Texture;
class VirtualCamera;

// Draws the frame: the camera rig moves the main camera, every renderer gets its per-frame step,
// the world is drawn in sorting order through the main camera (into an image for the main
// camera's post effects, which then make the output; see PostEffect), then the overlays (the UI
// canvases) in their order, and last the renderers on sorting layers after "UI" (coins flying
// up to a counter of the UI pass over it). One per engine, made on first use; it runs in the Render
// phase of every frame (order kPhaseOrder, so other Render-phase systems with a lower order run
// first).
class RenderSystem {
public:
    static constexpr int kPhaseOrder = 1000;

    // The render system of the current engine (created and hooked into its frame on first use).
    static RenderSystem& Get();
    // The same, or null when none was made for the current engine.
    static RenderSystem* TryGet();

    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Where frames go. Until one is set, a NullRenderBackend of the reference resolution.
    // Textures of the old backend are dropped with it.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend();
    // Keep every frame readable for Screenshot (see RenderBackend::SetRetainFrames); kept
    // across SetBackend.
    void SetRetainFrames(bool retain);

    // Whether frames become geometry (sprites, tiles, lines, particles, UI, post effects) for the
    // backend; on by default. Off, for a run whose pixels nobody sees, a frame still does all
    // that the game can observe (the camera rig, every renderer's per-frame step, the main
    // camera's view that Renderer::isVisible answers against, the UI layout) and the backend
    // still begins and ends every frame; nothing is collected, sorted or drawn.
    void SetBuildsGeometry(bool builds) { mBuildsGeometry = builds; }
    bool BuildsGeometry() const { return mBuildsGeometry; }

    // Adds a painter drawn after the world, lower order first (equal orders in the order they
    // were added). Returns an id for RemoveOverlay.
    int AddOverlay(std::function<void(RenderBackend&)> painter, int order = 0);
    void RemoveOverlay(int id);

    // Writes the last finished frame as a PNG; false (with a logged error) when no frame was
    // drawn or the backend has no pixels (the null backend).
    bool Screenshot(const std::filesystem::path& file);
    // The last finished frame as a texture (a screen capture to share or show), or null when
    // there is none (as for Screenshot, without logging).
    std::shared_ptr<Texture> CaptureLastFrame();

    // The backend texture of `texture`, uploaded on first use and again after its pixels
    // change; released when the texture is gone. 0 for a texture without pixels.
    TextureId TextureFor(const Texture& texture);

    // Draws one frame now (the Render phase calls this).
    void RenderFrame();
    int64_t FramesDrawn() const { return mFramesDrawn; }

    Camera* MainCamera() const;
    const std::vector<Ref<VirtualCamera>>& VirtualCameras() const { return mVirtualCameras; }

    // What the last frame drew; all zero for a frame that builds no geometry.
    struct FrameStats {
        int renderers = 0;    // active renderers
        int drawn = 0;        // inside the view
        int drawCalls = 0;    // for the world
        int postEffects = 0;  // post effects run
    };
    const FrameStats& LastFrame() const { return mStats; }
    // The world box the main camera showed in the last frame; null before the first frame and
    // after a frame without a camera.
    const std::optional<Bounds>& LastVisibleBounds() const { return mLastVisibleBounds; }

    // Membership, kept by the components themselves as they are enabled and disabled.
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(VirtualCamera* camera);
    void Unregister(VirtualCamera* camera);
    void Register(CameraBrain* brain);
    void Unregister(CameraBrain* brain);
    void Register(PostEffect* effect);
    void Unregister(PostEffect* effect);

    // Temporary images (RenderImage::GetTemporary / ReleaseTemporary). Released images are
    // kept for reuse for a few frames; one still taken when the frame ends is released then
    // (and reported once).
    std::shared_ptr<RenderImage> GetTemporaryImage(int width, int height);
    void ReleaseTemporaryImage(const std::shared_ptr<RenderImage>& image);
    struct TemporaryImageInfo {
        int width = 0;
        int height = 0;
        bool taken = false;
    };
    // The pool as it is now (for tests and diagnostics).
    std::vector<TemporaryImageInfo> TemporaryImages() const;

private:
    friend class EngineLocal<RenderSystem>;
    RenderSystem();
    void UpdateCameraRig();
    void PurgeTextures();
    // The active post effects on the main camera's object, in component order.
    std::vector<Ref<PostEffect>> CameraEffects(Camera* camera) const;
    void RunPostEffects(const std::vector<Ref<PostEffect>>& effects,
                        const std::shared_ptr<RenderImage>& world);
    void TrimTemporaryImages();
    void DropTemporaryImages();

    // A renderer to draw this frame, with what it sorts by.
    struct WorldItem {
        Renderer* renderer;
        int layer;
        int order;
        uint64_t created;
    };
    // The active renderers of the frame inside `visible`, in drawing order, into `items`.
    void CollectVisibleRenderers(const Camera* camera, const Bounds& visible,
                                 std::vector<WorldItem>& items);
    void DrawRenderers(std::span<const WorldItem> items, const CameraView& view);

    struct Overlay {
        int id;
        int order;
        std::function<void(RenderBackend&)> painter;
    };
    struct PooledImage {
        std::shared_ptr<RenderImage> image;
        bool taken = false;
        int64_t lastUsed = 0;  // frame number
    };
    struct CachedTexture {
        Ref<Texture> texture;
        TextureId id = 0;
        uint64_t version = 0;
    };

    std::unique_ptr<RenderBackend> mBackend;
    bool mRetainFrames = false;
    bool mBuildsGeometry = true;
    // The enabled renderers, in the order they were enabled. A frame walks the first
    // mFrameRendererCount of them in place (those enabled when it began, as a copy would hold);
    // one that leaves meanwhile is only marked, and the list is swept when the frame ends, so a
    // renderer's step may disable, destroy or enable others.
    struct RendererSlot {
        Ref<Renderer> renderer;
        bool removed = false;
    };
    std::vector<RendererSlot> mRenderers;
    size_t mFrameRendererCount = 0;
    bool mInFrame = false;
    bool mRemovedInFrame = false;
    std::optional<Bounds> mLastVisibleBounds;
    // RenderFrame's working lists, kept for their room.
    std::vector<WorldItem> mFrameItems;
    std::vector<Overlay> mFrameOverlays;
    std::vector<Ref<VirtualCamera>> mFrameCameras;
    std::vector<Ref<CameraBrain>> mFrameBrains;
    std::vector<Ref<Camera>> mCameras;
    std::vector<Ref<VirtualCamera>> mVirtualCameras;
    std::vector<Ref<CameraBrain>> mBrains;
    std::vector<Ref<PostEffect>> mPostEffects;
    std::vector<PooledImage> mImagePool;
    std::shared_ptr<RenderImage> mOutputImage;
    bool mReportedNoTargets = false;
    bool mReportedUnreleased = false;
    std::vector<Overlay> mOverlays;
    int mNextOverlayId = 0;
    std::unordered_map<uint64_t, CachedTexture> mTextures;
    int64_t mFramesDrawn = 0;
    FrameStats mStats;
};

}  // namespace engine
