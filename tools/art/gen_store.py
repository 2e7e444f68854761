#!/usr/bin/env python3
"""Writes the store of skins and trails and the older wardrobe:

    assets/UI/Textures/Cloth/item/   a store card picture of every ball skin ("ball1" .. "ball24",
                                     the skin as the ball wears it, twice its size) and of every
                                     trail ("trail1" .. "trail12", a streak behind a white ball)
    assets/UI/Textures/Store/        the panel, cards, closed box, selection and roulette frames,
                                     tabs, buttons, bars, page dots, the store button and its dot
    assets/UI/Prefabs/Store/         StorePanel, ItemElement, ClothBtn
    assets/UI/Prefabs/               ChangeClothPanel, BallElement (the wardrobe)
    assets/Effect/clothParticle      the flash of a won skin
    assets/UI/Animations/Store/      the animator controllers of all of them

The rows of ItemSkillTemplate (assets/Tables/src/ItemSkillTemplate.tsv) say which skin picture
of tools/art/gen_ball.py each card shows, so a skin added there and to the table gets its card.
Usage: gen_store.py [ASSET_ROOT] (default: the checkout's assets/). Standard library only."""

import math
import os

from gen_ball import PEOPLE_SKINS, SKINS, TRAILS, WHITE, ball_body, ball_gloss, ball_pattern, star_points
from pngkit import Image, circle, polygon, rect, ring, rounded_rect, subtract, thick_line
from uikit import (GOLD, NAVY, STRETCH, animator, image, label, picture, state, track, ui,
                   write_screen, write_sprites)

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "assets", "Tables", "src", "ItemSkillTemplate.tsv")
ITEM_TEX = "UI/Textures/Cloth/item/"
TEX = "UI/Textures/Store/"
ANIM = "UI/Animations/Store/"
ICON = "UI/Textures/SkillIcon/SkillIcon_Missile"
DIAMOND = "Effect/Textures/diamond_icon"
COIN = "Effect/Textures/coin_icon"

PURPLE = (74, 58, 128, 255)
DEEP = (44, 34, 84, 255)
CREAM = (252, 248, 238, 255)
BLUE = (70, 150, 250, 255)
RED = (236, 60, 60, 255)


def store_rows():
    """(key, itemType, name) of every ItemSkillTemplate row, in table order."""
    rows = []
    with open(TABLE) as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            cells = dict(zip(header, line.rstrip("\n").split("\t")))
            if cells.get("key"):
                rows.append((cells["key"], cells["itemType"], cells["name"]))
    return rows


# ---- Card pictures --------------------------------------------------------------------------

def over(dst, src):
    """Paints `src` over `dst` (same size)."""
    for y in range(src.height):
        for x in range(src.width):
            p = src.get(x, y)
            if p[3]:
                dst.blend(x, y, p)
    return dst


def upscale(img, k):
    """Bilinear enlargement by k, so the small in-game pictures read well on a card."""
    out = Image(img.width * k, img.height * k)
    for y in range(out.height):
        fy = min(max((y + 0.5) / k - 0.5, 0), img.height - 1)
        y0 = int(fy)
        y1, ty = min(y0 + 1, img.height - 1), fy - y0
        for x in range(out.width):
            fx = min(max((x + 0.5) / k - 0.5, 0), img.width - 1)
            x0 = int(fx)
            x1, tx = min(x0 + 1, img.width - 1), fx - x0
            a, b, c, d = img.get(x0, y0), img.get(x1, y0), img.get(x0, y1), img.get(x1, y1)
            # Premultiplied, so transparent edges do not darken.
            px = []
            alpha = (a[3] * (1 - tx) + b[3] * tx) * (1 - ty) + (c[3] * (1 - tx) + d[3] * tx) * ty
            for i in range(3):
                v = ((a[i] * a[3] * (1 - tx) + b[i] * b[3] * tx) * (1 - ty) +
                     (c[i] * c[3] * (1 - tx) + d[i] * d[3] * tx) * ty)
                px.append(v / alpha if alpha else 0)
            out.px[y * out.width + x] = [round(px[0]), round(px[1]), round(px[2]), round(alpha)]
    return out


def ball_skin_pictures():
    """The in-game look of every skin by its object name."""
    gloss = ball_gloss()
    looks = {}
    for name, base, draw in SKINS:
        looks[name] = over(over(ball_body(base), ball_pattern(draw)), gloss)
    for name, draw in PEOPLE_SKINS:
        looks[name] = draw()
    return looks


def trail_picture(start, end, width):
    """A streak fading from the trail's start colour to its end colour behind a white ball."""
    w, h = 200, 120
    img = Image(w, h)
    cy = h / 2
    head = 150
    half = 14 + 26 * width

    def colour(x, y):
        t = max(0.0, min(1.0, (head - x) / head))
        c = [s + (e - s) * t for s, e in zip(start, end)]
        return (round(c[0] * 255), round(c[1] * 255), round(c[2] * 255), round(max(c[3], 0.08) * 255 * (1 - t * 0.6)))

    img.fill_box(polygon([(head, cy - half), (head, cy + half), (6, cy + 3), (6, cy - 3)]), colour, (0, 0, w, h))
    img.fill_box(circle(head, cy, half), colour, (0, 0, w, h))
    img.fill_box(circle(head + 8, cy, 28), (40, 30, 60, 90), (0, 0, w, h))
    img.fill_box(circle(head + 6, cy - 1, 26), WHITE, (0, 0, w, h))
    img.fill_box(circle(head - 2, cy - 10, 7), (255, 255, 255, 255), (0, 0, w, h))
    return img


def item_pictures():
    looks = ball_skin_pictures()
    trails = {name: (start, end, width) for name, start, end, width, _ in TRAILS}
    cards = {}
    for key, kind, name in store_rows():
        if kind == "ball":
            cards[key] = upscale(looks[name], 2)
        elif kind == "trail":
            cards[key] = trail_picture(*trails[name])
    return cards


# ---- Store pictures -------------------------------------------------------------------------

def box_picture(w, h, fill, edge, r, border):
    img = Image(w, h)
    img.fill_box(rounded_rect(0, 0, w, h, r), edge, (0, 0, w, h))
    img.fill_box(rounded_rect(border, border, w - border, h - border, r - border), fill, (0, 0, w, h))
    return img


def frame(w, h, colour, thickness, r):
    img = Image(w, h)
    img.fill_box(subtract(rounded_rect(0, 0, w, h, r),
                          rounded_rect(thickness, thickness, w - thickness, h - thickness, r - thickness)),
                 colour, (0, 0, w, h))
    return img


def glow_frame(w, h):
    """The roulette's highlight: a gold frame with a soft glow around it."""
    img = Image(w, h)
    for k in range(6):
        img.fill_box(subtract(rounded_rect(k * 2, k * 2, w - k * 2, h - k * 2, 34 - k),
                              rounded_rect(16, 16, w - 16, h - 16, 22)), (255, 220, 80, 40), (0, 0, w, h))
    img.fill_box(subtract(rounded_rect(8, 8, w - 8, h - 8, 28), rounded_rect(18, 18, w - 18, h - 18, 20)),
                 GOLD, (0, 0, w, h))
    for cx, cy in ((22, 22), (w - 22, 22), (22, h - 22), (w - 22, h - 22)):
        img.fill_box(polygon(star_points(cx, cy, 16, 6, 4)), (255, 255, 230, 255), (0, 0, w, h))
    return img


def mystery_box():
    """A closed gift box with a question mark: a skin not won yet."""
    s = 140
    img = Image(s, s)
    box = (0, 0, s, s)
    img.fill_box(rounded_rect(18, 52, 122, 128, 10), (120, 80, 200, 255), box)
    img.fill_box(rounded_rect(10, 36, 130, 60, 8), (150, 105, 235, 255), box)
    img.fill_box(rect(62, 36, 78, 128), GOLD, box)
    img.fill_box(ellipse_bow(52, 28), GOLD, box)
    img.fill_box(ellipse_bow(88, 28), GOLD, box)
    # The question mark on the front.
    img.fill_box(subtract(ring(70, 84, 10, 18), rect(50, 84, 70, 104)), WHITE, box)
    img.fill_box(rect(66, 96, 75, 108), WHITE, box)
    img.fill_box(circle(70, 116, 5), WHITE, box)
    return img


def ellipse_bow(cx, cy):
    return lambda x, y: ((x - cx) / 16) ** 2 + ((y - cy) / 10) ** 2 <= 1


def check_badge(s=56):
    img = Image(s, s)
    img.fill_box(circle(s / 2, s / 2, s / 2 - 1), (70, 200, 100, 255), (0, 0, s, s))
    img.fill_box(thick_line(15, 29, 24, 38, 7), WHITE, (0, 0, s, s))
    img.fill_box(thick_line(24, 38, 41, 18, 7), WHITE, (0, 0, s, s))
    return img


def skill_marker(s=60):
    """A small star badge: the closed box holds a skill."""
    img = Image(s, s)
    img.fill_box(circle(s / 2, s / 2, s / 2 - 1), DEEP, (0, 0, s, s))
    img.fill_box(circle(s / 2, s / 2, s / 2 - 5), (255, 190, 50, 255), (0, 0, s, s))
    img.fill_box(polygon(star_points(s / 2, s / 2 + 1, 18, 8, 5)), WHITE, (0, 0, s, s))
    return img


def play_icon(s=64):
    img = Image(s, s)
    img.fill_box(circle(s / 2, s / 2, s / 2 - 1), WHITE, (0, 0, s, s))
    img.fill_box(polygon([(24, 17), (24, 47), (48, 32)]), (240, 130, 30, 255), (0, 0, s, s))
    return img


def bar(w, h, colour):
    img = Image(w, h)
    img.fill_box(rounded_rect(0, 0, w, h, h / 2), colour, (0, 0, w, h))
    return img


def dot(s, fill, edge=None):
    img = Image(s, s)
    if edge:
        img.fill_box(circle(s / 2, s / 2, s / 2 - 1), edge, (0, 0, s, s))
    img.fill_box(circle(s / 2, s / 2, s / 2 - (4 if edge else 1)), fill, (0, 0, s, s))
    return img


def store_button():
    """The store button: a shop bag with a striped ball on it."""
    s = 150
    img = Image(s, s)
    box = (0, 0, s, s)
    img.fill_box(circle(75, 75, 73), (40, 30, 80, 200), box)
    img.fill_box(circle(75, 75, 66), (255, 160, 60, 255), box)
    img.fill_box(subtract(ring(75, 52, 16, 23), rect(0, 52, s, s)), WHITE, box)
    img.fill_box(rounded_rect(36, 50, 114, 118, 10), WHITE, box)
    img.fill_box(circle(75, 86, 22), (226, 58, 52, 255), box)
    img.fill_box(rect(53, 80, 97, 90), WHITE, box)
    img.fill_box(circle(68, 78, 5), (255, 255, 255, 200), box)
    return img


def close_button(s=110):
    img = Image(s, s)
    img.fill_box(circle(s / 2, s / 2, s / 2 - 1), (230, 70, 70, 255), (0, 0, s, s))
    img.fill_box(circle(s / 2, s / 2, s / 2 - 7), (250, 110, 100, 255), (0, 0, s, s))
    img.fill_box(thick_line(35, 35, 75, 75, 12), WHITE, (0, 0, s, s))
    img.fill_box(thick_line(75, 35, 35, 75, 12), WHITE, (0, 0, s, s))
    return img


def stage():
    """The lit floor the worn skin stands on."""
    w, h = 560, 120
    img = Image(w, h)
    for k in range(8):
        img.fill_box(lambda x, y, k=k: ((x - w / 2) / (270 - k * 22)) ** 2 + ((y - h / 2) / (56 - k * 5)) ** 2 <= 1,
                     (255, 240, 200, 26), (0, 0, w, h))
    return img


def pictures():
    return {
        "panel": box_picture(1020, 1840, PURPLE, (250, 210, 90, 255), 56, 10),
        "card": box_picture(186, 230, CREAM, (150, 130, 200, 255), 30, 6),
        "selected": frame(186, 230, (70, 200, 100, 255), 9, 30),
        "rolling": glow_frame(206, 250),
        "box": mystery_box(),
        "check": check_badge(),
        "skillMark": skill_marker(),
        "tab": box_picture(380, 124, (255, 190, 60, 255), (170, 100, 20, 255), 50, 7),
        "buttonDiamond": box_picture(400, 136, BLUE, (30, 80, 170, 255), 60, 8),
        "buttonVideo": box_picture(400, 136, (255, 160, 50, 255), (160, 90, 20, 255), 60, 8),
        "buttonGreen": box_picture(180, 70, (80, 200, 110, 255), (30, 110, 60, 255), 30, 5),
        "pill": box_picture(940, 120, DEEP, (120, 100, 190, 255), 40, 5),
        "barBack": bar(150, 30, (28, 22, 56, 255)),
        "barSpeed": bar(150, 30, (255, 150, 60, 255)),
        "barDrag": bar(150, 30, (90, 200, 240, 255)),
        "progressBack": bar(520, 34, (28, 22, 56, 255)),
        "progressFill": bar(520, 34, (110, 220, 120, 255)),
        "pageDot": dot(36, (120, 100, 170, 255)),
        "pageDotOn": dot(36, GOLD),
        "play": play_icon(),
        "cloth": store_button(),
        "redDot": dot(44, RED, WHITE),
        "close": close_button(),
        "stage": stage(),
    }


# ---- Templates ------------------------------------------------------------------------------

def at(node, pivot=None, anchors=None, scale=None, rotation=None):
    """Adds a pivot, fixed anchors or a transform scale to a node made by ui()."""
    if pivot:
        node["rect"]["pivot"] = pivot
    if anchors:
        node["rect"]["anchorMin"], node["rect"]["anchorMax"] = anchors
    if scale:
        node["transform"] = {"scale": scale}
    return node


def button(name, position, size, sprite, children=(), active=None, extra=()):
    return ui(name, position, size, [image(TEX + sprite, touch=True), {"type": "Button"}, *extra], children,
              active)


def skin_previews():
    """The worn skin in "ShowLayer": every skin and trail as a child named by its object name."""
    people = [picture(n, None, (0, 0), (230, 230), active=False) for n, _ in PEOPLE_SKINS]
    balls = [picture(n, None, (0, 0), (200, 200), active=False) for n, _, _ in SKINS]
    trails = [picture(n, None, (0, 0), (400, 240), active=False) for n, *_ in TRAILS]
    # The pictures are the store cards of the rows naming each object.
    by_name = {name: key for key, _, name in store_rows()}
    for node in people + balls + trails:
        node["components"][0]["sprite"] = ITEM_TEX + by_name[node["name"]]
    return ui("ShowLayer", (0, 515), (1000, 420), children=[
        picture("stage", TEX + "stage", (0, -70), (560, 120)),
        ui("Trail", (-110, 10), (400, 240), children=trails),
        ui("ballLayer", (0, 10), (240, 240), children=[
            ui("peopleLayer", (0, 0), (240, 240), children=people),
            ui("ball3DLayer", (0, 0), (240, 240), children=balls)]),
        label("ItemName", "", 56, (0, -150), (900, 80), "#FFE066")])


def property_row(caption, key, y, bar_name, num_name, fill):
    # The row's origin is the bar's left end; the row is drawn three times as wide, so the bar's
    # 50 .. 150 units show as 150 .. 450 pixels and the number (scaled back) follows its end.
    row = ui(caption + "Row", (-170, y), (0, 40), children=[
        at(picture(caption + "Back", TEX + "barBack", (0, 0), (150, 30)), pivot=[0, 0.5]),
        at(picture(bar_name, TEX + fill, (0, 0), (100, 30)), pivot=[0, 0.5]),
        at(ui(num_name, (100, 0), (200, 60), [{"type": "Text", "text": "0.0", "fontSize": 40,
                                                "alignment": "MiddleLeft", "color": "#FFFFFF",
                                                "raycastTarget": False}]),
           pivot=[0, 0.5], scale=[1 / 3, 1, 1])])
    row["transform"] = {"scale": [3, 1, 1]}
    return [label("@" + key, caption, 42, (-330, y), (260, 60), "#D8D0FF"), row]


def skill_layer(name, image_name, text_name, x):
    return ui(name, (x, -120), (440, 100), children=[
        at(ui(image_name, (-170, 0), (192, 192), [image(ICON)]), scale=[0.45, 0.45, 1]),
        label(text_name, "", 40, (50, 0), (320, 90), "#FFFFFF")], active=False)


def property_layer():
    return ui("propertyLayer", (0, 230), (1000, 320), children=[
        *property_row("Speed", "Store:Speed", 60, "SpeedProgress", "SpeedNum", "barSpeed"),
        *property_row("Drag", "Store:Drag", -20, "LinearDragProgress", "LinearDragNum", "barDrag"),
        skill_layer("SkillLayer", "SkillImage", "SkillName", -230),
        skill_layer("SkillLayer2", "SkillImage2", "SkillName2", 230)])


def collect_layer():
    return ui("collectLayer", (0, 20), (940, 150), children=[
        picture("bg", TEX + "pill", (0, 0), (940, 150)),
        label("typeName", "Balls", 40, (-345, 28), (220, 60), "#FFE066"),
        picture("progressBack", TEX + "progressBack", (90, 28), (520, 34)),
        ui("progress", (90, 28), (520, 34), [image(TEX + "progressFill", imageType=2, fillMethod=0,
                                                   fillOrigin=0, fillAmount=0)]),
        label("progressText", "0/0", 34, (90, 28), (300, 50)),
        label("@Store:Offline", "Offline income", 38, (-180, -35), (420, 60), "#D8D0FF"),
        label("offlineRateText", "100%", 46, (150, -35), (240, 60), "#7CFF8A")])


def page_titles():
    """The title of each page, shown by name; its label is the string-table text of its key."""
    titles = [("Common", "Common - win one for diamonds"),
              ("Free", "Free - win one for a video"),
              ("Legend", "Legend - rare skins with skills"),
              ("Chest", "Chest - found in the chest room")]
    return [ui("type_" + kind, (0, -100), (960, 70), children=[
        label("@Store:Type" + kind, caption, 44, box=(960, 70))], active=False) for kind, caption in titles]


def pages():
    names = ["Panel_Normal", "Panel_Free", "Panel_Legend", "Panel_Chest"]
    content = ui("Content", (0, 0), (4000, 640), children=[
        at(ui(name, (500 + 1000 * i, 0), (1000, 640)), anchors=([0, 0.5], [0, 0.5])) for i, name in enumerate(names)])
    content = at(content, pivot=[0, 0.5], anchors=([0, 0.5], [0, 0.5]))
    return ui("Scroll View", (0, -450), (1000, 640), [
        image(None, [1, 1, 1, 0.04], touch=True), {"type": "Mask", "showMaskGraphic": False},
        {"type": "ScrollRect", "content": "Content", "horizontal": True, "vertical": False,
         "movementType": "Clamped", "inertia": False},
        {"type": "PageView", "itemConnect": "Content", "toggleGroup": "../PageDots", "m_dragNum": 5}],
        [content])


def page_dots():
    dots = [ui("dot%d" % i, (-90 + 60 * i, 0), (36, 36), [image(TEX + "pageDot"), {"type": "Toggle", "graphic": "on",
                                                                                   "group": ".."}],
               [picture("on", TEX + "pageDotOn", (0, 0), (36, 36))]) for i in range(4)]
    return ui("PageDots", (0, -790), (300, 40), [{"type": "ToggleGroup"}], dots)


def store_buttons():
    return [
        button("BtnWatchAddDiamond", (-215, -880), (400, 136), "buttonVideo", [
            picture("play", TEX + "play", (-120, 0), (64, 64)),
            label("addNum", "+90", 52, (10, 0), (150, 90)),
            picture("gem", DIAMOND, (120, 0), (64, 64))], active=False),
        button("BtnDiamondGet", (215, -880), (400, 136), "buttonDiamond", [
            label("@Store:Win", "Win", 48, (-100, 0), (160, 90)),
            picture("gem", DIAMOND, (20, 0), (64, 64)),
            label("num", "120", 52, (115, 0), (150, 90))], active=False),
        button("BtnWatchGet", (0, -880), (400, 136), "buttonVideo", [
            picture("play", TEX + "play", (-125, 0), (64, 64)),
            label("@Store:WinOne", "Win one", 50, (40, 0), (260, 90))], active=False),
        ui("BtnChestTip", (0, -880), (940, 120), [image(TEX + "pill")], [
            label("@Store:ChestTip", "Open chests in the chest room to win these", 40, box=(900, 110))], active=False)]


def tab(name, x, caption, key):
    return button(name, (x, 720), (360, 124), "tab", [label("@" + key, caption, 56, box=(360, 110), colour="#3A2266")],
                  extra=[animator(ANIM + "TabBtn", unscaled=True)])


def store_panel():
    return ui("StorePanel", anchors=STRETCH, components=[
        {"type": "StorePanel"}, animator(ANIM + "StorePanel", unscaled=True)], children=[
        ui("bg", anchors=STRETCH, components=[image(None, [0.05, 0.04, 0.12, 0.85], touch=True)]),
        picture("frame", TEX + "panel", (0, 0), (1020, 1840)),
        tab("BallBtn", -150, "Balls", "Store:Ball"), tab("TrailBtn", 230, "Trails", "Store:Trail"),
        button("Close", (-440, 845), (110, 110), "close"),
        skin_previews(), property_layer(), collect_layer(), *page_titles(), pages(), page_dots(),
        *store_buttons()])


def item_element():
    markers = [ui("SkillGo", (-58, 88), (54, 54), [image(TEX + "skillMark")], active=False),
               ui("SkillX2Go", (58, 88), (54, 54), [image(TEX + "skillMark")], active=False),
               at(ui("SkillIcon1", (-58, 88), (192, 192), [image(ICON)], active=False), scale=[0.3, 0.3, 1]),
               at(ui("SkillIcon2", (58, 88), (192, 192), [image(ICON)], active=False), scale=[0.3, 0.3, 1])]
    return ui("ItemElement", (0, 0), (186, 230), [
        image(TEX + "card", touch=True), {"type": "Button"}, {"type": "ItemElement"},
        animator(ANIM + "ItemElement", unscaled=True), {"type": "AnimationEventCallback"}], [
        ui("Rolling", (0, 0), (206, 250), [image(TEX + "rolling"), animator(ANIM + "Rolling", unscaled=True)],
           active=False),
        ui("Selected", (0, 0), (186, 230), [image(TEX + "selected")], [
            picture("check", TEX + "check", (68, -88), (50, 50))], active=False),
        picture("Box", TEX + "box", (0, 18), (124, 124)),
        picture("Ball", None, (0, 18), (120, 120), active=False),
        picture("Trail", None, (0, 18), (180, 108), active=False),
        label("name", "???", 30, (0, -84), (180, 46), "#3A2266"),
        *markers])


def cloth_button():
    return ui("ClothBtn", (-440, 300), (150, 150), [image(TEX + "cloth", touch=True), {"type": "Button"},
                                                   {"type": "ClothBtn"}], [
        picture("dot", TEX + "redDot", (56, 56), (44, 44), active=False),
        label("@Store:Button", "Store", 38, (0, -96), (200, 50))])


def cloth_particle():
    return ui("clothParticle", (0, 0), (300, 300), [
        image("Effect/Textures/flash", [1, 0.95, 0.7, 1]), animator(ANIM + "clothParticle", unscaled=True),
        {"type": "AnimationEventCallback"}], [
        ui("star%d" % i, (110 * math.cos(i * math.pi / 3), 110 * math.sin(i * math.pi / 3)), (48, 48),
           [image("Effect/Textures/star")]) for i in range(6)])


def wardrobe_panel():
    return ui("ChangeClothPanel", anchors=STRETCH, components=[
        {"type": "ChangeClothPanel"}, animator(ANIM + "ChangeCloth", unscaled=True)], children=[
        ui("Mask", anchors=STRETCH, components=[image(None, [0.05, 0.04, 0.12, 0.8], touch=True), {"type": "Button"}]),
        picture("frame", TEX + "panel", (0, 0), (1020, 1500)),
        label("@Cloth:Title", "Wardrobe", 80, (0, 660), (900, 120), "#FFE066"),
        ui("Content", (0, -20), (960, 1200)),
        button("Close", (455, 700), (110, 110), "close")])


def wardrobe_element():
    def board(name, sprite, kids, touch=True):
        comps = [image(TEX + sprite, touch=touch)] + ([{"type": "Button"}] if touch else [])
        return ui(name, (0, -80), (180, 70), comps, kids, active=False)
    return ui("BallElement", (0, 0), (220, 250), [
        image(TEX + "card", touch=True), {"type": "Button"}, {"type": "LockItem"},
        animator(ANIM + "BallElement", unscaled=True)], [
        picture("item", None, (0, 30), (64, 64)),
        board("priceboard", "buttonGreen", [picture("coin", COIN, (-55, 0), (44, 44)),
                                            label("price", "0", 38, (20, 0), (110, 60))]),
        board("useboard", "buttonGreen", [label("@Cloth:Use", "Use", 38, box=(170, 60))]),
        board("usingboard", "pill", [label("@Cloth:Using", "Using", 38, box=(170, 60))], touch=False),
        board("getfreeboard", "buttonGreen", [picture("play", TEX + "play", (-55, 0), (44, 44)),
                                              label("count", "0/0", 38, (20, 0), (110, 60))]),
        picture("new", TEX + "redDot", (88, 100), (36, 36), active=False)])


def templates():
    return {"UI/Prefabs/Store/StorePanel": store_panel(),
            "UI/Prefabs/Store/ItemElement": item_element(),
            "UI/Prefabs/Store/ClothBtn": cloth_button(),
            "UI/Prefabs/ChangeClothPanel": wardrobe_panel(),
            "UI/Prefabs/BallElement": wardrobe_element(),
            "Effect/clothParticle": cloth_particle()}


# ---- Animations -----------------------------------------------------------------------------

def pop(path, length, start=0.6):
    return track(path, "localScale", (0, [start, start, 1]), (length * 0.65, [1.08, 1.08, 1]), (length, [1, 1, 1]))


def controllers():
    store = {"defaultState": "StorePanel@In", "states": [
        state("StorePanel@In", 0.3, [track("", "alpha", (0, 0), (0.2, 1)), pop("frame", 0.3, 0.85)]),
        state("StorePanel@Change", 0.25, [pop("Scroll View", 0.25, 0.94)]),
        state("StorePanel@Out", 0.25, [track("", "alpha", (0, 1), (0.25, 0)),
                                       track("frame", "localScale", (0, [1, 1, 1]), (0.25, [0.85, 0.85, 1]))],
              [(0.25, "DirectDestroy")])]}
    tab_btn = {"defaultState": "TabBtn@Down", "states": [
        state("TabBtn@Up", 0.15, [track("", "color", (0, "#FFFFFF")),
                                  track("", "localScale", (0, [1, 1, 1]), (0.15, [1.06, 1.06, 1]))]),
        state("TabBtn@Down", 0.15, [track("", "color", (0, "#8C84A8")),
                                    track("", "localScale", (0, [1.06, 1.06, 1]), (0.15, [1, 1, 1]))])]}
    element = {"defaultState": "ItemElement@Idle", "states": [
        state("ItemElement@Idle", 1, [track("Box", "localScale", (0, [1, 1, 1]))]),
        state("ItemElement@OpenIdle", 1, [track("Ball", "localScale", (0, [1, 1, 1])),
                                          track("Trail", "localScale", (0, [1, 1, 1]))]),
        state("ItemElement@Open", 0.6, [
            track("Box", "localEulerAngles.z", (0, 0), (0.1, -12), (0.2, 12), (0.3, -8), (0.4, 0)),
            track("Box", "localScale", (0, [1, 1, 1]), (0.4, [1.25, 1.25, 1]), (0.6, [0.2, 0.2, 1]))],
              [(0.6, "AminationEventCallback")])]}
    rolling = {"defaultState": "rolling", "states": [
        state("rolling", 0.3, [track("", "localScale", (0, [1, 1, 1]), (0.15, [1.06, 1.06, 1]), (0.3, [1, 1, 1]))],
              loop=True)]}
    flash = {"defaultState": "clothParticle@Burst", "states": [
        state("clothParticle@Burst", 0.7, [track("", "localScale", (0, [0.3, 0.3, 1]), (0.35, [1.3, 1.3, 1])),
                                           track("", "alpha", (0, 1), (0.4, 1), (0.7, 0)),
                                           track("", "localEulerAngles.z", (0, 0), (0.7, 60))],
              [(0.7, "DestroySelf")])]}
    wardrobe = {"defaultState": "ChangeCloth@In", "states": [
        state("ChangeCloth@In", 0.3, [track("", "alpha", (0, 0), (0.2, 1)), pop("frame", 0.3, 0.85)]),
        state("ChangeCloth@Out", 0.25, [track("", "alpha", (0, 1), (0.25, 0))], [(0.25, "DirectDestroy")])]}
    ball_element = {"defaultState": "BallElement@Idle", "states": [
        state("BallElement@Idle", 1, [track("item", "localScale", (0, [1, 1, 1]))]),
        state("BallElement@Using", 0.8, [track("item", "localScale", (0, [1, 1, 1]), (0.4, [1.1, 1.1, 1]),
                                               (0.8, [1, 1, 1]))], loop=True)]}
    return {"StorePanel": store, "TabBtn": tab_btn, "ItemElement": element, "Rolling": rolling,
            "clothParticle": flash, "ChangeCloth": wardrobe, "BallElement": ball_element}


def write_pictures(root):
    write_sprites(os.path.join(root, ITEM_TEX), item_pictures(), 100, {})
    write_sprites(os.path.join(root, TEX), pictures(), 100, {})


def main():
    files = {path + ".prefab.json": value for path, value in templates().items()}
    for name, value in controllers().items():
        files[ANIM + name + ".controller.json"] = value
    write_screen("the store and the wardrobe", write_pictures, files)


if __name__ == "__main__":
    main()
