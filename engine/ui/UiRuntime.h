#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class HorizontalLayoutGroup;

// One graphic as the UI draws and hits it this moment.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the root canvas that maps it to pixels
    int sortingOrder = 0;
    float alpha = 1;             // from the canvas groups above
    bool blocksRaycasts = true;  // from the canvas groups above
    bool visible = true;         // false for a mask's hidden graphic
    std::optional<Rect> clip;    // in output pixels, from the masks above
};

// The UI of one engine: its canvases, its event system and the passes it runs each frame.
// Created with the first canvas; its systems go with the engine.
class UiRuntime {
public:
    // The canvases' place among the render system's overlays.
    static constexpr int kOverlayOrder = 0;

    static UiRuntime& Get();
    static UiRuntime* TryGet();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // The enabled rows, which the layout pass lays out (kept by the rows themselves).
    void AddRow(HorizontalLayoutGroup* row);
    void RemoveRow(HorizontalLayoutGroup* row);

    // Places each root canvas over the screen and lays out the rows below it: those whose objects
    // up to the canvas are active and not destroyed, parents before children, in the order of
    // the objects and their components.
    void PrepareLayout();
    // The root canvases and the nested ones that sort on their own, in drawing order (bottom
    // first); each draws its tree apart from the nested sorting canvases in it.
    std::vector<Canvas*> CanvasesInDrawingOrder() const;
    void CanvasesInDrawingOrder(std::vector<Canvas*>& out) const;
    // The graphics in drawing order (bottom first).
    std::vector<UiDrawItem> CollectDrawItems() const;
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;
    // The raycast targets under an output pixel, top-most first.
    std::vector<RaycastResult> Raycast(const Vector2& pixel) const;
    // The same into `hits` (emptied first), only the top-most one with `topMostOnly`. The
    // vector-filling forms keep their own working room, so the pointer's raycast of each frame
    // allocates nothing once warm.
    void Raycast(const Vector2& pixel, std::vector<RaycastResult>& hits,
                 bool topMostOnly = false) const;
    // Draws every canvas.
    void Paint(RenderBackend& backend);
    // One frame's input: the layout, then the pointer events (the Input phase calls this).
    void RunInputPhase();

    EventSystem& events() { return mEvents; }

private:
    void LayOutRowsBelow(const GameObject& root);

    // A canvas to sort: its sorting order, its place in the tree (keyLength ints of mSortKeys
    // from keyStart) and its place in the list, for ties.
    struct SortedCanvas {
        Canvas* canvas;
        int order;
        size_t keyStart, keyLength, index;
    };

    std::vector<Ref<Canvas>> mCanvases;
    std::vector<Ref<Canvas>> mSpareCanvases;  // PrepareLayout's copy, for its room
    std::vector<Ref<HorizontalLayoutGroup>> mRows;
    // A row to lay out and its place below the canvas (keyLength ints of its keys from keyStart).
    struct PlacedRow {
        Ref<HorizontalLayoutGroup> row;
        size_t keyStart, keyLength;
    };
    std::vector<PlacedRow> mSpareRows;  // LayOutRowsBelow's lists, for their room
    std::vector<int> mSpareRowKeys;
    // Paint's working room, kept for its capacity.
    struct PaintRoom {
        std::vector<UiDrawItem> items;
        std::vector<std::pair<Canvas*, glm::mat4>> worldToPixel;
        UiMesh mesh;
        std::vector<RenderVertex> vertices;
    };
    PaintRoom mPaintRoom;
    // Working room of the passes, emptied after use and kept for its capacity.
    mutable std::vector<SortedCanvas> mSortedCanvases;
    mutable std::vector<int> mSortKeys;
    mutable std::vector<Canvas*> mCanvasOrder;
    mutable std::vector<UiDrawItem> mDrawItems;
    EventSystem mEvents;
};

}  // namespace engine
