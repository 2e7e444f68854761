#include "engine/ui/UiRuntime.h"

#include <algorithm>
#include <cmath>
#include <map>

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
    engine.AddSystem(FramePhase::Input, [&runtime] { runtime.RunInputPhase(); });
    RenderSystem::Get().AddOverlay([&runtime](RenderBackend& backend) { runtime.Paint(backend); },
                                   UiRuntime::kOverlayOrder);
}

constinit EngineLocal<UiRuntime> gRuntime(&AddUiSystems);

// Position of an object in the drawing order of the open scenes: its scene, then the sibling
// indices from the root down.
std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    for (const GameObject* g = &go; g; g = g->parent())
        key.push_back(g->transform()->GetSiblingIndex());
    int sceneIndex = SceneManager::sceneCount();
    Scene* scene = go.scene();
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (SceneManager::GetSceneAt(i) == scene) sceneIndex = i;
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

bool AllCanvasesEnabled(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        for (Canvas* c : g->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

bool HasMask(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (dynamic_cast<Mask*>(c.get()) || dynamic_cast<RectMask2D*>(c.get())) return true;
    }
    return false;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    return a ? a->Intersect(b) : b;
}

// The box around an object's rectangle in output pixels.
Rect PixelBounds(const RectTransform& rt, const glm::mat4& worldToPixel) {
    auto corners = rt.GetWorldCorners();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& c : corners) {
        glm::vec4 p = worldToPixel * glm::vec4(c, 1);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

struct WalkState {
    CanvasGroupState group;
    std::optional<Rect> clip;
};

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
        for (CanvasGroup* group : go.GetComponents<CanvasGroup>())
            state.group = group->Apply(state.group);
        bool masked = HasMask(go);
        bool hideOwnGraphic = false;
        if (Mask* mask = go.GetComponent<Mask>(); mask && mask->enabled())
            hideOwnGraphic = !mask->showMaskGraphic;
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.canvas = &mMapping;
            item.sortingOrder = mOrder;
            item.alpha = state.group.alpha;
            item.blocksRaycasts = state.group.blocksRaycasts;
            item.visible = !hideOwnGraphic;
            item.clip = state.clip;
            mOut.push_back(item);
        }
        if (masked)
            if (auto* rt = dynamic_cast<RectTransform*>(go.transform()))
                state.clip = Intersect(state.clip, PixelBounds(*rt, mWorldToPixel));
        for (const auto& child : go.children()) {
            if (child->IsDestroyed() || !child->activeSelf()) continue;
            bool ownRoot = false, hidden = false;
            for (Canvas* c : child->GetComponents<Canvas>()) {
                if (!c->enabled()) hidden = true;
                if (c->overrideSorting) ownRoot = true;
            }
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

// Where a row stands below `root`, as a walk of the tree meets it (parents first, siblings and
// components in order); none when it is not below `root` or an object between them is inactive
// or destroyed.
std::optional<std::vector<int>> PlaceBelow(const HorizontalLayoutGroup& row,
                                           const GameObject& root) {
    std::vector<int> key;
    const GameObject* owner = row.gameObject();
    const auto& components = owner->components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &row) key.push_back(static_cast<int>(i));
    key.push_back(-1);  // an object's own rows come before its children's
    for (const GameObject* go = owner; go != &root; go = go->parent()) {
        if (!go || go->IsDestroyed() || !go->activeSelf()) return std::nullopt;
        key.push_back(go->transform()->GetSiblingIndex());
    }
    std::reverse(key.begin(), key.end());
    return key;
}

PixelRect ToPixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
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
    PrepareLayout();
    mEvents.Process(Input::PointerEventsThisFrame());
}

void UiRuntime::PrepareLayout() {
    // The canvases as they were when the layout began; the copy's room is kept.
    std::vector<Ref<Canvas>> canvases = std::move(mSpareCanvases);
    canvases.assign(mCanvases.begin(), mCanvases.end());
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->UpdateRootPlacement();
        LayOutRowsBelow(*c->gameObject());
    }
    canvases.clear();
    mSpareCanvases = std::move(canvases);
}

void UiRuntime::LayOutRowsBelow(const GameObject& root) {
    // Rows are few: finding their places beats walking every object of the canvas.
    std::vector<std::pair<std::vector<int>, Ref<HorizontalLayoutGroup>>> placed;
    for (const Ref<HorizontalLayoutGroup>& ref : mRows) {
        HorizontalLayoutGroup* row = ref.Get();
        if (!row || !row->enabled()) continue;
        if (auto key = PlaceBelow(*row, root)) placed.emplace_back(std::move(*key), ref);
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, ref] : placed)
        if (HorizontalLayoutGroup* row = ref.Get(); row && row->enabled()) row->SetLayout();
}

std::vector<Canvas*> UiRuntime::CanvasesInDrawingOrder() const {
    struct Root {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Root> roots;
    for (const Ref<Canvas>& ref : mCanvases) {
        Canvas* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled() || !c->rectTransform()) continue;
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        if (!AllCanvasesEnabled(*c->gameObject())) continue;
        roots.push_back({c, c->SortingOrder(), HierarchyKey(*c->gameObject())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Canvas*> canvases;
    for (const Root& root : roots) canvases.push_back(root.canvas);
    return canvases;
}

std::vector<UiDrawItem> UiRuntime::CollectDrawItems() const {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : CanvasesInDrawingOrder()) {
        DrawCollector collector(*canvas->rootCanvas(), canvas->SortingOrder(), items);
        GameObject& go = *canvas->gameObject();
        collector.Walk(go, collector.Inherited(go));
    }
    return items;
}

std::vector<RaycastResult> UiRuntime::Raycast(const Vector2& pixel) const {
    std::vector<RaycastResult> hits;
    std::vector<UiDrawItem> items = CollectDrawItems();
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UiDrawItem& item = items[i];
        Graphic* g = item.graphic;
        if (!g->raycastTarget || !item.blocksRaycasts) continue;
        if (item.clip && !item.clip->Contains(pixel)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Vector3 local = rt->InverseTransformPoint(item.canvas->PixelToWorld(pixel));
        Vector2 localPoint(local.x, local.y);
        if (!rt->rect().Contains(localPoint) || !g->IsRaycastLocationValid(localPoint)) continue;
        RaycastResult hit;
        hit.gameObject = g->gameObject();
        hit.graphic = g;
        hit.screenPosition = RectTransformUtility::PixelToScreenPoint(pixel);
        hit.sortingOrder = item.sortingOrder;
        hit.depth = i;
        hits.push_back(hit);
    }
    return hits;
}

void UiRuntime::Paint(RenderBackend& backend) {
    PrepareLayout();
    // Textures are uploaded by the render system, for its own backend only.
    RenderSystem* render = RenderSystem::TryGet();
    if (render && &render->Backend() != &backend) render = nullptr;
    if (render && !render->BuildsGeometry()) return;
    std::vector<UiDrawItem> items = CollectDrawItems();
    std::map<Canvas*, glm::mat4> worldToPixel;
    std::optional<Rect> currentClip;
    backend.SetClip(std::nullopt);
    UiMesh mesh;
    std::vector<RenderVertex> vertices;
    for (const UiDrawItem& item : items) {
        if (!item.visible || item.alpha <= 0) continue;
        Graphic* g = item.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        mesh.Clear();
        g->PopulateMesh(mesh);
        if (mesh.Empty()) continue;
        auto it = worldToPixel.find(item.canvas);
        if (it == worldToPixel.end())
            it = worldToPixel.emplace(item.canvas, item.canvas->WorldToPixelMatrix()).first;
        glm::mat4 m = it->second * rt->localToWorldMatrix();
        const Color& tint = g->tint();
        vertices.clear();
        for (const UiVertex& v : mesh.vertices) {
            glm::vec4 p = m * glm::vec4(v.position, 0, 1);
            Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                    v.color.a * tint.a * item.alpha};
            vertices.push_back({{p.x, p.y}, c, v.uv});
        }
        if (item.clip != currentClip) {
            currentClip = item.clip;
            backend.SetClip(currentClip ? std::optional<PixelRect>(ToPixelRect(*currentClip))
                                        : std::nullopt);
        }
        const Texture* texture = g->MainTexture();
        TextureId id = texture && render ? render->TextureFor(*texture) : 0;
        backend.DrawTriangles(id, vertices, mesh.indices);
    }
    if (currentClip) backend.SetClip(std::nullopt);
}

}  // namespace engine
