/*
 * Keeps the list of canvases and layout rows and runs the UI's two passes over them. In the input
 * phase it places the canvases, lays out the rows and then handles pointer events; as a render
 * overlay it repeats the layout and draws. Painting and raycasting both start from
 * CollectDrawItems, which sorts the canvases and walks each one's objects into a flat list, bottom
 * first. Paint goes through that list forwards and Raycast backwards, so what is drawn last is hit
 * first. The const passes share mutable working lists, so they must not run at the same time on
 * several threads.
 */
#include "engine/ui/UiRuntime.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

void AddUiSystems(UiRuntime& runtime, Engine& engine) {
    // Both callbacks hold a plain reference, so the runtime must stay at the same address for as
    // long as they can be called.
    engine.AddSystem(FramePhase::Input, [&runtime] { runtime.RunInputPhase(); });
    RenderSystem::Get().AddOverlay([&runtime](RenderBackend& backend) { runtime.Paint(backend); },
                                   UiRuntime::kOverlayOrder);
}

constinit EngineLocal<UiRuntime> gRuntime(&AddUiSystems);

// Calls `f` with each live component of type T on `go`, in order. The passes below run every
// frame and change no components, so they walk the list in place instead of copying it.
template <class T, class F>
void ForEachComponent(const GameObject& go, F&& f) {
    // The cast also accepts classes derived from T, which is how asking for Graphic finds its
    // concrete kinds. Since this is a live list, `f` must not add or remove components.
    for (const auto& c : go.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) f(t);
}

// Appends the position of an object in the drawing order of the open scenes to `keys`: its
// scene, then the sibling indices from the root down.
void AppendHierarchyKey(const GameObject& go, std::vector<int>& keys) {
    // `keys` may already hold the keys of other objects, so just the part added from here on is
    // reversed at the end.
    const size_t start = keys.size();
    for (const GameObject* g = &go; g; g = g->parent())
        keys.push_back(g->transform()->GetSiblingIndex());
    // An object whose scene is not among the open ones keeps this value and sorts after those of
    // every open scene.
    int sceneIndex = SceneManager::sceneCount();
    Scene* scene = go.scene();
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::GetSceneAt(i) == scene) sceneIndex = i;
    keys.push_back(sceneIndex);
    // The climb collected leaf first. An object at sibling 2 under a root at sibling 1 in scene 0
    // gives 2, 1, 0, turned into 0, 1, 2. Its parent's key 0, 1 is a prefix of that and so sorts
    // before it.
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
}

// Includes the canvases on `go` itself; one disabled canvas anywhere up to the root is enough for
// false, and the climb then stops.
bool AllCanvasesEnabled(const GameObject& go) {
    bool enabled = true;
    for (const GameObject* g = &go; g && enabled; g = g->parent())
        ForEachComponent<Canvas>(*g, [&](Canvas* c) { enabled = enabled && c->enabled(); });
    return enabled;
}

bool HasMask(const GameObject& go) {
    for (const auto& c : go.components()) {
        // A disabled mask counts as no mask, so switching one off lifts its clip from the
        // children.
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (dynamic_cast<Mask*>(c.get()) || dynamic_cast<RectMask2D*>(c.get())) return true;
    }
    return false;
}

// No clip yet means unlimited, so the first mask's box is taken as it is and later ones can only
// narrow it.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    return a ? a->Intersect(b) : b;
}

// The box around an object's rectangle in output pixels.
Rect PixelBounds(const RectTransform& rt, const glm::mat4& worldToPixel) {
    auto corners = rt.GetWorldCorners();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Every corner is looked at because rotation or a flipped axis can make any of them the
    // extreme one. A square of side 10 turned by 45 degrees gives a box about 14.1 wide, so a
    // rotated mask clips to that larger box and not to its own outline.
    for (const Vector3& c : corners) {
        // There is no division by w, so the matrix has to be affine.
        glm::vec4 p = worldToPixel * glm::vec4(c, 1);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Walk takes this by value: what an object adds reaches its descendants but not its siblings.
struct WalkState {
    CanvasGroupState group;
    std::optional<Rect> clip;
};

// Collects the items of one separately sorted canvas. `mapping` is the root canvas that converts
// to pixels, while the sorting order comes from the canvas being drawn; for a nested sorting
// canvas these are two different canvases.
class DrawCollector {
public:
    DrawCollector(Canvas& mapping, int sortingOrder, std::vector<UiDrawItem>& out)
        : mMapping(mapping),
          mOrder(sortingOrder),
          mWorldToPixel(mapping.WorldToPixelMatrix()),
          mOut(out) {}

    // The state the groups and masks above `go` hand down to it.
    WalkState Inherited(const GameObject& go) const {
        WalkState s;
        // Starts at the parent because Walk applies the groups and masks of `go` itself; including
        // them here would apply them twice. This matters for nested sorting canvases, whose walk
        // begins in the middle of a tree.
        if (GameObject* parent = go.parent()) {
            s.group = CanvasGroup::StateOf(*parent);
            for (GameObject* g = parent; g; g = g->parent()) {
                if (!HasMask(*g)) continue;
                if (auto* rt = dynamic_cast<RectTransform*>(g->transform()))
                    s.clip = Intersect(s.clip, PixelBounds(*rt, mWorldToPixel));
            }
        }
        return s;
    }

    void Walk(const GameObject& go, WalkState state) {
        // Groups come before the graphics, so a group also affects graphics on its own object.
        ForEachComponent<CanvasGroup>(
            go, [&](CanvasGroup* group) { state.group = group->Apply(state.group); });
        bool masked = HasMask(go);
        bool hideOwnGraphic = false;
        // A hidden mask graphic is still added to the list, marked not visible: Paint skips it,
        // but Raycast can still hit it.
        if (Mask* mask = go.GetComponent<Mask>(); mask && mask->enabled())
            hideOwnGraphic = !mask->showMaskGraphic;
        ForEachComponent<Graphic>(go, [&](Graphic* g) {
            if (!g->enabled()) return;
            UiDrawItem item;
            item.graphic = g;
            item.canvas = &mMapping;
            item.sortingOrder = mOrder;
            item.alpha = state.group.alpha;
            item.blocksRaycasts = state.group.blocksRaycasts;
            item.visible = !hideOwnGraphic;
            item.clip = state.clip;
            mOut.push_back(item);
        });
        // The clip is narrowed after the object's own graphics were added, so a mask clips its
        // children and not itself.
        if (masked)
            if (auto* rt = dynamic_cast<RectTransform*>(go.transform()))
                state.clip = Intersect(state.clip, PixelBounds(*rt, mWorldToPixel));
        for (const auto& child : go.children()) {
            if (child->IsDestroyed() || !child->activeSelf()) continue;
            bool ownRoot = false, hidden = false;
            ForEachComponent<Canvas>(*child, [&](Canvas* c) {
                if (!c->enabled()) hidden = true;
                if (c->overrideSorting) ownRoot = true;
            });
            // A disabled canvas hides its whole subtree. One that overrides sorting is listed by
            // CanvasesInDrawingOrder and gets a walk of its own, so entering it here would draw it
            // twice.
            if (hidden || ownRoot) continue;
            Walk(*child, state);
        }
    }

private:
    Canvas& mMapping;
    int mOrder;
    glm::mat4 mWorldToPixel;
    std::vector<UiDrawItem>& mOut;
};

// Appends to `keys` where a row stands below `root`, as a walk of the tree meets it (parents
// first, siblings and components in order); false, with `keys` as it was, when it is not below
// `root` or an object between them is inactive or destroyed.
bool AppendPlaceBelow(const HorizontalLayoutGroup& row, const GameObject& root,
                      std::vector<int>& keys) {
    const size_t start = keys.size();
    const GameObject* owner = row.gameObject();
    const auto& components = owner->components();
    // Pushed deepest part first and reversed at the end, giving the path down, then -1, then the
    // component index. A row that is component 2 of the root's child 3 gets 3, -1, 2; a row on
    // that child's first child starts 3, 0 and so sorts after it.
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &row) keys.push_back(static_cast<int>(i));
    keys.push_back(-1);  // an object's own rows come before its children's
    // Stops before `root`, whose own state is not tested here; PrepareLayout has already checked
    // its canvas.
    for (const GameObject* go = owner; go != &root; go = go->parent()) {
        // Null means the climb passed the top of the tree without meeting `root`, so the row
        // belongs elsewhere. The partial key is then cut off again.
        if (!go || go->IsDestroyed() || !go->activeSelf()) {
            keys.resize(start);
            return false;
        }
        keys.push_back(go->transform()->GetSiblingIndex());
    }
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(start), keys.end());
    return true;
}

// The ints of `keys` from `start`, `length` of them.
std::span<const int> KeyAt(const std::vector<int>& keys, size_t start, size_t length) {
    // The span points into the vector's storage and is invalid once `keys` grows, so take it after
    // the last key has been added.
    return {keys.data() + start, length};
}

bool KeyLess(std::span<const int> a, std::span<const int> b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

PixelRect ToPixelRect(const Rect& r) {
    // Rounds outwards so that partly covered pixels stay inside the clip: 10.2 to 20.5 becomes 10
    // to 21, a width of 11.
    int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    // An inverted rectangle gets size 0 instead of a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

UiRuntime& UiRuntime::Get() {
    return gRuntime.Get();
}

UiRuntime* UiRuntime::TryGet() {
    return gRuntime.TryGet();
}

void UiRuntime::AddCanvas(Canvas* canvas) {
    // References that have gone null are dropped on each add and remove. Adding a canvas twice
    // keeps its first entry and therefore its place in the list, which breaks ties when sorting.
    std::erase_if(mCanvases, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& c : mCanvases)
        if (c.Get() == canvas) return;
    mCanvases.emplace_back(canvas);
}

void UiRuntime::RemoveCanvas(Canvas* canvas) {
    std::erase_if(mCanvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void UiRuntime::AddRow(HorizontalLayoutGroup* row) {
    std::erase_if(mRows, [](const Ref<HorizontalLayoutGroup>& r) { return !r; });
    for (const Ref<HorizontalLayoutGroup>& r : mRows)
        if (r.Get() == row) return;
    mRows.emplace_back(row);
}

void UiRuntime::RemoveRow(HorizontalLayoutGroup* row) {
    std::erase_if(mRows,
                  [row](const Ref<HorizontalLayoutGroup>& r) { return !r || r.Get() == row; });
}

void UiRuntime::RunInputPhase() {
    // Comes first so that the pointer is tested against this frame's rectangles.
    PrepareLayout();
    mEvents.Process(Input::PointerEventsThisFrame());
}

void UiRuntime::PrepareLayout() {
    // The canvases as they were when the layout began; the copy's room is kept.
    std::vector<Ref<Canvas>> canvases = std::move(mSpareCanvases);
    // Looping over a copy keeps the loop valid if placing or layout adds or removes canvases; one
    // that dies meanwhile is caught by the check below.
    canvases.assign(mCanvases.begin(), mCanvases.end());
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // The root is placed before its rows, which are laid out below it.
        c->UpdateRootPlacement();
        LayOutRowsBelow(*c->gameObject());
    }
    canvases.clear();
    mSpareCanvases = std::move(canvases);
}

void UiRuntime::LayOutRowsBelow(const GameObject& root) {
    // Rows are few: finding their places beats walking every object of the canvas. The lists'
    // room is kept (taken while in use, so that a nested layout would make its own).
    std::vector<PlacedRow> placed = std::move(mSpareRows);
    std::vector<int> keys = std::move(mSpareRowKeys);
    for (const Ref<HorizontalLayoutGroup>& ref : mRows) {
        HorizontalLayoutGroup* row = ref.Get();
        if (!row || !row->enabled()) continue;
        const size_t start = keys.size();
        // Stores offsets, not pointers, because `keys` may move in memory as further rows are
        // appended.
        if (AppendPlaceBelow(*row, root, keys)) placed.push_back({ref, start, keys.size() - start});
    }
    // Two rows never share a place, so the order is total and needs no stable sort.
    std::sort(placed.begin(), placed.end(), [&keys](const PlacedRow& a, const PlacedRow& b) {
        return KeyLess(KeyAt(keys, a.keyStart, a.keyLength), KeyAt(keys, b.keyStart, b.keyLength));
    });
    // Checked again because an earlier row's layout may have disabled or destroyed this one. The
    // loop uses `placed`, so changes to mRows during layout do not disturb it.
    for (const PlacedRow& place : placed)
        if (HorizontalLayoutGroup* row = place.row.Get(); row && row->enabled()) row->SetLayout();
    placed.clear();
    keys.clear();
    mSpareRows = std::move(placed);
    mSpareRowKeys = std::move(keys);
}

std::vector<Canvas*> UiRuntime::CanvasesInDrawingOrder() const {
    std::vector<Canvas*> canvases;
    CanvasesInDrawingOrder(canvases);
    return canvases;
}

void UiRuntime::CanvasesInDrawingOrder(std::vector<Canvas*>& out) const {
    out.clear();
    std::vector<SortedCanvas>& roots = mSortedCanvases;
    std::vector<int>& keys = mSortKeys;
    roots.clear();
    keys.clear();
    for (const Ref<Canvas>& ref : mCanvases) {
        Canvas* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled() || !c->rectTransform()) continue;
        // A nested canvas without its own sorting is drawn as part of the walk of the canvas above
        // it.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        // isActiveAndEnabled was asked of this canvas; this also rules it out when a canvas above
        // it is disabled.
        if (!AllCanvasesEnabled(*c->gameObject())) continue;
        const size_t start = keys.size();
        AppendHierarchyKey(*c->gameObject(), keys);
        roots.push_back({c, c->SortingOrder(), start, keys.size() - start, roots.size()});
    }
    // By order, then place in the tree; the index keeps equal ones as listed (a stable sort
    // without the buffer one needs).
    std::sort(roots.begin(), roots.end(), [&keys](const SortedCanvas& a, const SortedCanvas& b) {
        // Sorting order wins over the tree: a canvas of order 0 late in the hierarchy is still
        // drawn below one of order 1 at its start.
        if (a.order != b.order) return a.order < b.order;
        auto ka = KeyAt(keys, a.keyStart, a.keyLength), kb = KeyAt(keys, b.keyStart, b.keyLength);
        if (KeyLess(ka, kb) || KeyLess(kb, ka)) return KeyLess(ka, kb);
        return a.index < b.index;
    });
    for (const SortedCanvas& root : roots) out.push_back(root.canvas);
}

std::vector<UiDrawItem> UiRuntime::CollectDrawItems() const {
    std::vector<UiDrawItem> items;
    CollectDrawItems(items);
    return items;
}

void UiRuntime::CollectDrawItems(std::vector<UiDrawItem>& items) const {
    items.clear();
    CanvasesInDrawingOrder(mCanvasOrder);
    for (Canvas* canvas : mCanvasOrder) {
        // The canvas must have a root canvas, since the result is dereferenced unchecked.
        DrawCollector collector(*canvas->rootCanvas(), canvas->SortingOrder(), items);
        GameObject& go = *canvas->gameObject();
        collector.Walk(go, collector.Inherited(go));
    }
}

std::vector<RaycastResult> UiRuntime::Raycast(const Vector2& pixel) const {
    std::vector<RaycastResult> hits;
    Raycast(pixel, hits);
    return hits;
}

void UiRuntime::Raycast(const Vector2& pixel, std::vector<RaycastResult>& hits,
                        bool topMostOnly) const {
    hits.clear();
    std::vector<UiDrawItem>& items = mDrawItems;
    CollectDrawItems(items);
    // The index is signed so that the countdown can end at -1; an empty list skips the loop.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UiDrawItem& item = items[i];
        Graphic* g = item.graphic;
        // Visibility and alpha are not tested, so a fully transparent graphic can still take the
        // pointer.
        if (!g->raycastTarget || !item.blocksRaycasts) continue;
        if (item.clip && !item.clip->Contains(pixel)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        // The pixel is brought into the graphic's own space, where its rectangle is upright, so
        // rotated and scaled graphics are hit by their real shape.
        Vector3 local = rt->InverseTransformPoint(item.canvas->PixelToWorld(pixel));
        Vector2 localPoint(local.x, local.y);
        if (!rt->rect().Contains(localPoint) || !g->IsRaycastLocationValid(localPoint)) continue;
        RaycastResult hit;
        hit.gameObject = g->gameObject();
        hit.graphic = g;
        hit.screenPosition = RectTransformUtility::PixelToScreenPoint(pixel);
        hit.sortingOrder = item.sortingOrder;
        // The depth is the index in the drawing list, so a larger value lies nearer the top.
        hit.depth = i;
        hits.push_back(hit);
        if (topMostOnly) break;
    }
    items.clear();
}

void UiRuntime::Paint(RenderBackend& backend) {
    // Laid out again so that changes made since the input phase are in place before drawing.
    PrepareLayout();
    // Textures are uploaded by the render system, for its own backend only.
    RenderSystem* render = RenderSystem::TryGet();
    // With another backend the drawing goes on, but every texture id is 0.
    if (render && &render->Backend() != &backend) render = nullptr;
    if (render && !render->BuildsGeometry()) return;
    // The working room of the pass, kept from frame to frame (taken while in use).
    PaintRoom room = std::move(mPaintRoom);
    // Collects into its own list, not mDrawItems, so a raycast made while painting would not
    // overwrite it.
    CollectDrawItems(room.items);
    std::optional<Rect> currentClip;
    // `currentClip` mirrors the backend's clip, so both must start out as none for the comparison
    // below to hold.
    backend.SetClip(std::nullopt);
    UiMesh& mesh = room.mesh;
    std::vector<RenderVertex>& vertices = room.vertices;
    for (const UiDrawItem& item : room.items) {
        if (!item.visible || item.alpha <= 0) continue;
        Graphic* g = item.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        mesh.Clear();
        g->PopulateMesh(mesh);
        if (mesh.Empty()) continue;
        // Canvases are few: a walk over those met beats a map.
        auto& matrices = room.worldToPixel;
        auto it = std::find_if(matrices.begin(), matrices.end(),
                               [&item](const auto& entry) { return entry.first == item.canvas; });
        if (it == matrices.end())
            it = matrices.insert(matrices.end(), {item.canvas, item.canvas->WorldToPixelMatrix()});
        // Local to world, then world to pixels, in one matrix per graphic.
        glm::mat4 m = it->second * rt->localToWorldMatrix();
        const Color& tint = g->tint();
        vertices.clear();
        for (const UiVertex& v : mesh.vertices) {
            glm::vec4 p = m * glm::vec4(v.position, 0, 1);
            // Alpha is a product of three: vertex 0.8, tint 0.5 and groups 0.5 give 0.2.
            Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                    v.color.a * tint.a * item.alpha};
            vertices.push_back({{p.x, p.y}, c, v.uv});
        }
        // The backend is told just when the clip differs from the last drawn item's, so neighbours
        // under the same mask share one call.
        if (item.clip != currentClip) {
            currentClip = item.clip;
            backend.SetClip(currentClip ? std::optional<PixelRect>(ToPixelRect(*currentClip))
                                        : std::nullopt);
        }
        const Texture* texture = g->MainTexture();
        TextureId id = texture && render ? render->TextureFor(*texture) : 0;
        // One output vertex was made per mesh vertex, in the same order, so the mesh's indices fit
        // unchanged.
        backend.DrawTriangles(id, vertices, mesh.indices);
    }
    room.items.clear();
    // The matrices must go each frame: a kept one would be stale once its canvas moved or was
    // resized.
    room.worldToPixel.clear();
    mPaintRoom = std::move(room);
    // Leaves no clip behind for whatever draws next on this backend.
    if (currentClip) backend.SetClip(std::nullopt);
}

}  // namespace engine
