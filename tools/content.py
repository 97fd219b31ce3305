"""What the generators share: reading and writing files of the resource store, and the UI
nodes of the screens (rect transforms, images, texts, panels, buttons) in the form the
templates and the game scene read. Sizes are pixels at the reference resolution, 1248 x 2688."""
import json, os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources")

# The screens' palette.
INK = "#1B2333"
PANEL = "#1B2333D9"
WHITE = "#FFFFFF"
GREEN = "#35C46A"
BLUE = "#3D8BF2"
ORANGE = "#FF9F1C"
RED = "#F0544F"
PURPLE = "#8E5CF2"
GOLD = "#FFD23F"

# The rounded, nine-sliced picture that panels and buttons wear.
ROUNDED = "Sprites/UI/Rounded"


# ---- files

def read(path):
    """The JSON document at `path` in the store."""
    with open(os.path.join(ROOT, path)) as f:
        return json.load(f)


def write(path, data, indent=2):
    """Writes `data` as JSON at `path` in the store, with the folders it needs."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def write_sprite(folder, name, desc):
    """A vector picture `folder` + `name`, as the screens' pictures are kept."""
    write(folder + name + ".sprite", desc, indent=1)


# ---- UI nodes

def node(name, components, children=(), active=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = list(children)
    if active is not None:
        n["active"] = active
    return n


def rect(anchor_min, anchor_max, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(inset=0):
    """Over the whole parent, `inset` pixels in from each side."""
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos=pos, size=size)


def image(sprite=None, color=WHITE, raycast=False, sliced=False, fill=None, aspect=False):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if sliced:
        fields["type"] = "Sliced"
    if fill is not None:
        fields.update({"type": "Filled", "fillMethod": "Horizontal", "fillAmount": fill})
    if aspect:
        fields["preserveAspect"] = True
    return {"type": "UiImage", "fields": fields}


def images_in(folder):
    """image() with its sprite named inside `folder`."""
    def image_in(sprite=None, *args, **kwargs):
        return image(folder + sprite if sprite else None, *args, **kwargs)
    return image_in


# A translation may run longer than the English a box was drawn for: the text then takes the
# largest size that keeps every word whole, down to this share of its own.
MIN_TEXT_SHARE = 0.6


def fit(size):
    return {"fontSize": size, "maxFontSize": size, "minFontSize": round(size * MIN_TEXT_SHARE)}


def text(value, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, **fit(size), "color": color, "alignment": align,
                                       "raycastTarget": False}}


def label(name, value, size, components_rect, color=WHITE, align="MiddleCenter", translated=True):
    # A translated text holds its key, which the translation tables give in each language;
    # a text the code writes holds a placeholder and no element.
    comps = [components_rect, text(value, size, color, align)]
    if translated:
        comps.append({"type": "I18nElement"})
    return node(name, comps)


def panel(name, components_rect, children=(), color=PANEL):
    return node(name, [components_rect, image(ROUNDED, color, sliced=True)], children)


def button_parts(components_rect, color):
    """The components of a rounded button of `color`."""
    return [components_rect, image(ROUNDED, color, raycast=True, sliced=True), {"type": "Button"}]


def screen(name, components, children, active=False):
    """A screen of the canvas: over the whole of it, hidden until shown unless `active`."""
    return node(name, [stretch()] + components, children, active)
