/*
 * Lays out the canvases, routes the pointer to controls and paints the graphics through ImGui. One
 * depth-first draw list serves both painting and hit testing: read forwards it paints, read
 * backwards it finds the topmost graphic. BeginFrame, RaycastAll, FoldBackdrops and Render start
 * from ResolveLayout, so rectangles are settled before they are used. Canvas and layout lists hold
 * raw pointers and are rebuilt when the World stamps move. When the renderer asks for the
 * backdrops' darkening, FoldBackdrops leaves its draw list and factors for the Render that
 * follows.
 */
#include "engine/ui/UISystem.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Whether a canvas has another above it changes only with the objects, their components or
// their parents: the canvases with none above, in load then creation order, are kept until then.
const std::vector<Canvas*>& TopCanvases() {
  static std::uint64_t structure = 0, tree = 0;
  static std::vector<Canvas*> list;
  if (structure != World::structureVersion() || tree != World::treeStamp()) {
    list.clear();
    for (Canvas* c : ObjectsWith<Canvas>())
      if (c->isRootCanvas()) list.push_back(c);
    structure = World::structureVersion();
    tree = World::treeStamp();
  }
  return list;
}

// By sorting order, canvases of one order in load then creation order. Worked out every frame
// into the caller's buffer: there are only a handful, so each goes in after every canvas that
// does not sort above it (what a stable sort gives) without the sort's scratch allocation.
void RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : TopCanvases()) {
    // Activity and the enabled flag are tested on each call because the stamps guarding the kept
    // list do not stand for them.
    if (!c->gameObject()->activeInHierarchy() || !c->enabled()) continue;
    // With orders 0 and 5 already placed, another 0 steps back past the 5 and stops behind the
    // first 0.
    auto at = out.end();
    while (at != out.begin() && c->sortingOrder < (*(at - 1))->sortingOrder) --at;
    out.insert(at, c);
  }
}

// Depth-first in sibling order: later siblings and children draw over earlier ones.
void Walk(Transform* t, std::vector<Graphic*>& out) {
  GameObject* go = t->gameObject();
  // Returning here drops the whole subtree. The walk starts at a canvas active in the hierarchy,
  // so activeSelf is enough further down.
  if (!go->activeSelf()) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i), out);
}

// Children are listed before their parent, so an outer fitter measures content whose inner fitters
// have already been sized.
void CollectFitters(Transform* t, std::vector<ContentSizeFitter*>& out) {
  for (int i = 0; i < t->childCount(); ++i) CollectFitters(t->GetChild(i), out);
  if (auto* f = t->gameObject()->GetComponent<ContentSizeFitter>()) out.push_back(f);
}

// Parents are listed first, the reverse of the fitters: an outer group places its children before
// the groups inside arrange theirs.
void CollectGroups(Transform* t, std::vector<LayoutGroup*>& out) {
  if (auto* g = t->gameObject()->GetComponent<LayoutGroup>()) out.push_back(g);
  for (int i = 0; i < t->childCount(); ++i) CollectGroups(t->GetChild(i), out);
}

void Fit(ContentSizeFitter* f) {
  auto* r = RectTransform::Of(f->gameObject());
  // Width is set before height is measured, so the preferred height is taken at the new width.
  for (int axis = 0; axis < 2; ++axis) {
    const auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode != ContentSizeFitter::FitMode::Unconstrained)
      r->SetSizeWithCurrentAnchors(axis, LayoutGroup::PreferredSizeOf(r, axis));
  }
}

// World boards are seen, not touched.
bool OnWorldCanvas(const Transform* t) {
  for (; t; t = t->parent())
    if (auto* c = t->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->renderMode == Canvas::RenderMode::WorldSpace;
  return false;
}

// True means the pointer passes through: one group above with blocksRaycasts off is enough,
// whatever the nearer groups say.
bool BlockedByGroup(const Transform* t) {
  for (; t; t = t->parent())
    if (auto* g = t->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return true;
  return false;
}

ImU32 ToImColor(const Color& c) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, not 127.
  return IM_COL32(static_cast<int>(math::Clamp01(c.r) * 255.f + 0.5f), static_cast<int>(math::Clamp01(c.g) * 255.f + 0.5f),
                  static_cast<int>(math::Clamp01(c.b) * 255.f + 0.5f), static_cast<int>(math::Clamp01(c.a) * 255.f + 0.5f));
}

// A flat black picture over the whole screen (a backdrop dimming what lies under a popup): how
// opaque it is drawn, or 0 for anything else.
float BackdropOpacity(const Graphic* g) {
  const auto* img = dynamic_cast<const Image*>(g);
  // A texture, a partial fill or rounded corners could leave parts of the screen uncovered, and
  // then one factor could not stand for the whole picture.
  if (!img || img->type != Image::Type::Simple || img->cornerRadius != 0.f || (img->sprite && img->sprite->texture)) return 0.f;
  const Color c = g->EffectiveColor();
  if (c.r > 0.f || c.g > 0.f || c.b > 0.f || c.a <= 0.f || OnWorldCanvas(g->transform())) return 0.f;
  const Rect rr = g->rectTransform()->ScreenRect();
  if (rr.x > 0.f || rr.y > 0.f || rr.x + rr.width < static_cast<float>(Screen::width()) ||
      rr.y + rr.height < static_cast<float>(Screen::height()))
    return 0.f;
  // As the drawn colour would hold it.
  return static_cast<float>(static_cast<int>(math::Clamp01(c.a) * 255.f + 0.5f)) / 255.f;
}

// For each graphic of a draw list, what is left of its colour under the backdrops drawn over
// it (a backdrop itself: 0, it is not drawn); returns what is left of the 3D picture.
float UnderBackdrops(const std::vector<Graphic*>& list, std::vector<float>& left) {
  left.assign(list.size(), 1.f);
  float over = 1.f;
  // Runs from the topmost graphic down, so over holds the product of the backdrops already passed.
  // For a panel, a backdrop of opacity 0.4 and a popup, in drawing order, left becomes 0.6, 0 and
  // 1, and 0.6 is returned.
  for (size_t i = list.size(); i-- > 0;) {
    const float a = BackdropOpacity(list[i]);
    if (a > 0.f) {
      left[i] = 0.f;
      over *= 1.f - a;
    } else {
      left[i] = over;
    }
  }
  return over;
}
}  // namespace

std::vector<Graphic*> UISystem::DrawList() {
  std::vector<Graphic*> out;
  std::vector<Canvas*> roots;
  RootCanvases(roots);
  for (Canvas* c : roots) Walk(c->transform(), out);
  return out;
}

const UISystem::Layout& UISystem::LayoutOf(Canvas* canvas) {
  if (layoutStructure_ != World::structureVersion() || layoutTree_ != World::treeStamp()) {
    layouts_.clear();
    layoutStructure_ = World::structureVersion();
    layoutTree_ = World::treeStamp();
  }
  for (const auto& [c, layout] : layouts_)
    if (c == canvas) return *layout;
  // Allocated apart from the vector because ResolveLayout keeps the address in keptRoots_ while
  // later canvases may make layouts_ grow.
  auto layout = std::make_unique<Layout>();
  CollectFitters(canvas->transform(), layout->fitters);
  CollectGroups(canvas->transform(), layout->groups);
  layouts_.emplace_back(canvas, std::move(layout));
  return *layouts_.back().second;
}

bool UISystem::RootsStand() const {
  if (keptStructure_ != World::structureVersion() || keptTree_ != World::treeStamp() ||
      keptHierarchy_ != World::hierarchyStamp() || keptActivity_ != World::activityStamp())
    return false;
  // The canvas pointers are followed after the stamps have matched, so they still belong to the
  // current structure. The sorting order is a plain field that is compared by value here.
  for (const KeptRoot& r : keptRoots_)
    if (r.canvas->sortingOrder != r.sortingOrder) return false;
  return true;
}

// The canvases are active, so a piece below one is reached exactly when it is active in the
// hierarchy. Fitting and arranging move and size rectangles only, so the lists hold throughout.
void UISystem::ResolveLayout() {
  if (!RootsStand()) {
    RootCanvases(roots_);
    keptRoots_.clear();
    // LayoutOf empties its cache when the structure or tree stamp moves. RootsStand tests the same
    // two stamps, so kept layout addresses are replaced before they are used again.
    for (Canvas* c : roots_) keptRoots_.push_back({c, &LayoutOf(c), c->sortingOrder});
    keptStructure_ = World::structureVersion();
    keptTree_ = World::treeStamp();
    keptHierarchy_ = World::hierarchyStamp();
    keptActivity_ = World::activityStamp();
  }
  for (const KeptRoot& r : keptRoots_) {
    // Fitters run before groups so that groups arrange pieces whose fitted sizes are already
    // known.
    for (ContentSizeFitter* f : r.layout->fitters)
      if (f->enabled() && f->gameObject()->activeInHierarchy()) Fit(f);
    for (LayoutGroup* g : r.layout->groups)
      if (g->enabled() && g->gameObject()->activeInHierarchy()) g->Arrange();
  }
}

std::vector<Graphic*> UISystem::RaycastAll(const Vector2& p) {
  // Callers such as Press may come at a time when rectangles have changed since the frame began.
  ResolveLayout();
  std::vector<Graphic*> all = DrawList();
  std::vector<Graphic*> hits;
  // Backwards through the drawing order, so the first hit is the one seen on top; Raycast relies
  // on this.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Graphic* g = *it;
    // A graphic passed over here does not stop the pointer, and those beneath it can still be hit.
    if (!g->raycastTarget || BlockedByGroup(g->transform()) || OnWorldCanvas(g->transform())) continue;
    if (g->rectTransform()->ScreenRect().Contains(p)) hits.push_back(g);
  }
  return hits;
}

Graphic* UISystem::Raycast(const Vector2& p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

PointerHandler* UISystem::HandlerFor(GameObject* go) const {
  // Climbs from the hit object to the nearest enabled handler, so a press on a button's label
  // reaches the button.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) return h;
  }
  return nullptr;
}

void UISystem::BeginFrame() {
  ResolveLayout();
  SendPointer();
}

void UISystem::SendPointer() {
  InputSystem& in = Run::Get<InputSystem>();
  const Vector2 p = in.pointerPosition();
  PointerEventData e;
  e.position = p;
  e.pressPosition = pressPosition_;
  e.delta = p - lastPointer_;
  if (in.overlayCaptures()) {
    // An overlay came up over the UI: a press under way is let go without a click.
    if (Component* c = pressed_.get()) dynamic_cast<PointerHandler*>(c)->OnPointerUp(e);
    pressed_ = nullptr;
    dragging_ = nullptr;
    // Kept up to date under the overlay, so the first movement after it closes is not one large
    // jump.
    lastPointer_ = p;
    return;
  }
  if (in.pointerDown()) {
    pressPosition_ = e.pressPosition = p;
    // The frame of a press carries no movement; drags start from a later frame.
    e.delta = Vector2(0);
    // A shielded press counts as hitting nothing, so it also takes the focus from an input field
    // below.
    Graphic* hit = in.PointerShielded(p) ? nullptr : Raycast(p);
    PointerHandler* h = hit ? HandlerFor(hit->gameObject()) : nullptr;
    auto* field = h ? dynamic_cast<InputField*>(h) : nullptr;
    if (focused_ && focused_.get() != field) focused_->DeactivateInputField();
    // A handler that refuses the pointer still swallows the press: neither its parents nor the
    // controls beneath are tried.
    if (h && h->AcceptsPointer()) {
      auto* comp = dynamic_cast<Component*>(h);
      pressed_ = comp;
      dragging_ = comp;
      h->OnPointerDown(e);
    } else {
      pressed_ = nullptr;
      dragging_ = nullptr;
    }
  } else if (in.pointerHeld() && dragging_ && e.delta != Vector2(0)) {
    // The drag goes to the control that was pressed, even after the pointer has left its
    // rectangle.
    if (auto* h = dynamic_cast<PointerHandler*>(dragging_.get())) h->OnDrag(e);
  }
  // Not an else branch: a press and release reported in one frame give down, up and click in this
  // single pass.
  if (in.pointerUp()) {
    if (Component* c = pressed_.get()) {
      auto* h = dynamic_cast<PointerHandler*>(c);
      h->OnPointerUp(e);
      Graphic* hit = Raycast(p);
      // A click needs the release to land on the same handler as the press. Released elsewhere,
      // the control gets OnPointerUp alone.
      if (hit && HandlerFor(hit->gameObject()) == h && h->AcceptsPointer()) {
        h->OnPointerClick(e);
        if (auto* field = dynamic_cast<InputField*>(c); field && field->isFocused()) focused_ = field;
      }
    }
    pressed_ = nullptr;
    dragging_ = nullptr;
  }
  lastPointer_ = p;
}

GameObject* UISystem::FindByPath(const std::string& path) {
  const size_t slash = path.find('/');
  // "Menu/Play" looks for a root named Menu and then for Play below it. Without a slash the whole
  // path is the root's name.
  const std::string first = path.substr(0, slash);
  GameObject* root = nullptr;
  World::Get().ForEachObject([&](GameObject* go) {
    if (!root && go->transform()->parent() == nullptr && go->name() == first) root = go;
  });
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform()->Find(path.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

bool UISystem::Press(const std::string& path) {
  GameObject* go = FindByPath(path);
  if (!go) {
    lastFailure_ = "nothing at " + path;
    return false;
  }
  return Press(go);
}

// A null component is passed on as a null object, which fails as "not active".
bool UISystem::Press(Component* target) { return Press(target ? target->gameObject() : nullptr); }

bool UISystem::Press(GameObject* target) {
  lastFailure_.clear();
  if (!target || !target->activeInHierarchy()) {
    lastFailure_ = "not active";
    return false;
  }
  PointerHandler* h = HandlerFor(target);
  if (!h) {
    lastFailure_ = "no control";
    return false;
  }
  if (!h->AcceptsPointer()) {
    lastFailure_ = "not interactable";
    return false;
  }
  if (BlockedByGroup(target->transform())) {
    lastFailure_ = "under a canvas group that does not block raycasts";
    return false;
  }
  // Aims at the centre, as a real click might, and then goes through the same raycast, so a
  // covered control is refused.
  const Vector2 centre = RectTransform::Of(target)->ScreenRect().center();
  if (const InputSystem* in = Run::Find<InputSystem>(); in && (in->overlayCaptures() || in->PointerShielded(centre))) {
    lastFailure_ = "covered by an overlay";
    return false;
  }
  Graphic* top = Raycast(centre);
  // Handlers are compared, not graphics: a label lying over its own button still counts as the
  // button.
  if (!top || HandlerFor(top->gameObject()) != h) {
    lastFailure_ = top ? "covered by " + top->gameObject()->name() : "nothing catches the pointer there";
    return false;
  }
  PointerEventData e;
  e.position = e.pressPosition = centre;
  // Sent straight to the handler without touching pressed_ or dragging_, so a real press under way
  // keeps its state.
  h->OnPointerDown(e);
  h->OnPointerUp(e);
  h->OnPointerClick(e);
  if (auto* field = dynamic_cast<InputField*>(h); field && field->isFocused()) focused_ = field;
  return true;
}

void UISystem::Render() {
  Renderer* r = Run::Find<Renderer>();
  GuiContext* gui = Run::Find<GuiContext>();
  // Read and cleared before the early return, so a skipped frame cannot leave a stale flag for the
  // next. When the flag is false, Draw paints the backdrops as ordinary images.
  const bool folded = backdropsFolded_;
  backdropsFolded_ = false;
  if (!r || !r->drawsThisFrame() || !gui) {
    folded_.clear();
    return;
  }
  if (!veilSourceSet_) {
    // The renderer outlives no frame of ours, but may outlive us: it finds us each time.
    r->SetVeilSource([] {
      UISystem* ui = Run::Find<UISystem>();
      return ui ? ui->FoldBackdrops() : 0.f;
    });
    veilSourceSet_ = true;
  }
  ResolveLayout();
  gui->RenderFrame([this, folded](ImDrawList* list) { Draw(list, folded); });
  folded_.clear();
}

float UISystem::FoldBackdrops() {
  ResolveLayout();
  // Kept for this frame's drawing, which comes next with nothing changed in between.
  folded_ = DrawList();
  const float over = UnderBackdrops(folded_, left_);
  backdropsFolded_ = true;
  // Turns what is left into the opacity of one black veil: backdrops of 0.5 and 0.4 leave about
  // 0.3, so about 0.7 is returned.
  return 1.f - over;
}

void UISystem::Draw(ImDrawList* list, bool backdropsFolded) {
  Renderer& renderer = Run::Get<Renderer>();
  GuiContext& gui = Run::Get<GuiContext>();
  const float fb = ImGui::GetIO().DisplayFramebufferScale.y > 0 ? ImGui::GetIO().DisplayFramebufferScale.y : 1.f;
  const float H = static_cast<float>(Screen::height());
  // Screen rectangles count pixels upwards from the bottom, ImGui counts points downwards from the
  // top. With H 1000 and fb 2, (200, 900) becomes (100, 50).
  auto toIm = [&](float x, float y) { return ImVec2(x / fb, (H - y) / fb); };
  // The backdrops went over the 3D picture; what they would cover is darkened as they would.
  const std::vector<Graphic*> graphics = backdropsFolded ? std::move(folded_) : DrawList();
  // Matches folded_ index by index, so it is read just when that list is the one being drawn.
  const std::vector<float>& left = left_;
  for (size_t i = 0; i < graphics.size(); ++i) {
    Graphic* g = graphics[i];
    // Boards in the world are drawn with the 3D picture.
    if (OnWorldCanvas(g->transform())) continue;
    const Rect rr = g->rectTransform()->ScreenRect();
    if (rr.width <= 0.f || rr.height <= 0.f) continue;
    Color c = g->EffectiveColor();
    if (c.a <= 0.f) continue;
    if (backdropsFolded) {
      if (left[i] <= 0.f) continue;
      // Black of opacity a laid over a pixel multiplies it by 1 - a. As everything beneath is
      // darkened by the same rule, scaling the colour and leaving alpha alone gives the same
      // blend.
      c.r *= left[i];
      c.g *= left[i];
      c.b *= left[i];
    }
    const ImU32 col = ToImColor(c);
    const float k = g->rectTransform()->ScreenScale();
    // After the flip, a is the top left corner and b the bottom right.
    ImVec2 a = toIm(rr.x, rr.y + rr.height), b = toIm(rr.x + rr.width, rr.y);
    if (auto* img = dynamic_cast<Image*>(g)) {
      Vector4 uv = img->sprite ? img->sprite->uvRect : Vector4(0, 0, 1, 1);
      if (img->type == Image::Type::Filled) {
        const float f = math::Clamp01(img->fillAmount);
        if (f <= 0.f) continue;
        if (img->fillMethod == Image::FillMethod::Horizontal) {
          // The rectangle and the texture range shrink together, so the picture is cropped and not
          // squeezed. At 0.25 a width of 200 becomes 50 and shows the left quarter.
          b.x = a.x + (b.x - a.x) * f;
          uv.z *= f;
        } else {
          // Fills from the bottom: b.y stays and the top edge comes down, while uv.w keeps the
          // lower rows.
          a.y = b.y - (b.y - a.y) * f;
          uv.w *= f;
        }
      }
      if (img->preserveAspect && img->sprite && img->sprite->texture) {
        // Uses the texture range left after filling. A shape of 100 by 50 in a box of 400 by 100
        // compares 4 with 2, so it is drawn 200 wide with 100 free on either side.
        const float texAspect = (static_cast<float>(img->sprite->texture->width()) * uv.z) /
                                std::max(1.f, static_cast<float>(img->sprite->texture->height()) * uv.w);
        const float w = b.x - a.x, h = b.y - a.y;
        if (w / h > texAspect) {
          const float nw = h * texAspect;
          a.x += (w - nw) * 0.5f;
          b.x = a.x + nw;
        } else {
          const float nh = w / texAspect;
          a.y += (h - nh) * 0.5f;
          b.y = a.y + nh;
        }
      }
      const float rounding = img->cornerRadius * k / fb;
      if (img->sprite && img->sprite->texture) {
        const auto id = static_cast<std::uintptr_t>(renderer.TextureHandle(img->sprite->texture.get()));
        // Textures keep row 0 at the bottom; the GUI's texture coordinates start at the top.
        list->AddImageRounded(reinterpret_cast<ImTextureID>(id), a, b, ImVec2(uv.x, uv.y + uv.w), ImVec2(uv.x + uv.z, uv.y), col,
                              rounding);
      } else {
        list->AddRectFilled(a, b, col, rounding);
      }
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
      // Unlike an Image, which falls back to a flat colour, a RawImage without a texture draws
      // nothing.
      if (!raw->texture) continue;
      const auto id = static_cast<std::uintptr_t>(renderer.TextureHandle(raw->texture.get()));
      const Vector4 uv = raw->uvRect;
      list->AddImage(reinterpret_cast<ImTextureID>(id), a, b, ImVec2(uv.x, uv.y + uv.w), ImVec2(uv.x + uv.z, uv.y), col);
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      const float px = text->fontSize * k;
      if (px < 1.f) continue;
      ImFont* font = gui.FontFor(px);
      const auto lines = text->LayoutLines(px, rr.width);
      const float lineH = px * 1.15f;
      const float blockH = lineH * static_cast<float>(lines.size());
      const int anchor = static_cast<int>(text->alignment);
      const int col3 = anchor % 3, row3 = anchor / 3;
      // The top of the first line, still counted upwards. Two lines of 23 in a rectangle at y 100
      // and height 100 start at 200, 173 or 146 for the upper, middle and lower rows.
      float top = row3 == 0 ? rr.y + rr.height : row3 == 1 ? rr.y + rr.height * 0.5f + blockH * 0.5f : rr.y + blockH;
      // Slightly larger than the rectangle, leaving room for glyph parts that reach past its
      // edges.
      list->PushClipRect(toIm(rr.x - 2.f, rr.y + rr.height + px * 0.3f), toIm(rr.x + rr.width + 2.f, rr.y - px * 0.3f), true);
      for (const auto& line : lines) {
        const float w = gui.TextWidth(line, px);
        const float x = col3 == 0 ? rr.x : col3 == 1 ? rr.x + (rr.width - w) * 0.5f : rr.x + rr.width - w;
        // ImGui places text by the top of the line box; centre the glyphs in the line height.
        list->AddText(font, px / fb, toIm(x, top - (lineH - px) * 0.5f), col, line.c_str(), line.c_str() + line.size());
        top -= lineH;
      }
      list->PopClipRect();
    }
  }
}

}  // namespace engine
