/*
 * Computes child sizes and positions for rows, columns and grids. Arrange collects the children
 * that take part, settles their sizes, and hands each to SetChild, which turns a top-left position
 * into anchors, a pivot offset and a size. PreferredSize answers the opposite question, how much
 * room the children need, and goes down through nested groups by way of PreferredSizeOf.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* c = t->GetChild(i)->gameObject();
    if (!c->activeSelf()) continue;
    auto* r = c->GetComponent<RectTransform>();
    if (!r) continue;
    if (auto* le = c->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
    out.push_back(r);
  }
  return out;
}

float LayoutGroup::PreferredSizeOf(const RectTransform* r, int axis) {
  GameObject* go = r->gameObject();
  if (auto* le = go->GetComponent<LayoutElement>()) {
    const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    // Zero is a real override; only a negative value falls through to the nested group, the text,
    // or the current size, in that order.
    if (v >= 0.f) return v;
  }
  if (auto* g = go->GetComponent<LayoutGroup>()) return g->PreferredSize(axis);
  if (auto* text = go->GetComponent<Text>()) {
    if (axis == 0) return text->preferredWidth();
    return text->fontSize * 1.25f;
  }
  return r->rect().size()[axis];
}

void LayoutGroup::SetChild(RectTransform* child, const Vector2& topLeft, const Vector2& size) {
  // Both anchors sit at the parent's top-left corner, so sizeDelta is the full size and later
  // changes to the parent's size do not stretch the child.
  child->anchorMin = child->anchorMax = Vector2(0, 1);
  child->set_sizeDelta(size);
  // Converts to the pivot's position with y up: top-left (10, 20), size (100, 40) and a centred
  // pivot give (60, -40).
  child->set_anchoredPosition(Vector2(topLeft.x + child->pivot.x * size.x, -topLeft.y - (1.f - child->pivot.y) * size.y));
}

namespace {
// Where along an axis a block of a size starts in the free space, by the alignment.
float AlignOffset(TextAnchor a, int axis, float freeSpace) {
  // Relies on the enum running row by row, three to a row: value 5 is column 2, row 1, so all the
  // free space in x and half of it in y.
  const int i = static_cast<int>(a);
  const int col = i % 3, row = i / 3;  // row 0 is the top
  const float f = axis == 0 ? col * 0.5f : row * 0.5f;
  // Content larger than the group has negative free space; it then starts at the padding edge and
  // overflows towards the far side.
  return std::max(0.f, freeSpace) * f;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::Arrange() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Rect r = RectTransform::Of(gameObject())->rect();
  const Vector2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
  const int along = axis_, across = 1 - axis_;
  const bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
  const bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
  const bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vector2> sizes;
  float total = 0.f;
  for (RectTransform* c : children) {
    // Read before SetChild replaces the anchors, so a stretched child that is not controlled keeps
    // its present size.
    Vector2 s = c->rect().size();
    if (controlAlong) s[along] = PreferredSizeOf(c, along);
    // Across the line a controlled child fills the inner size or is capped by it; along the line
    // there is no such cap.
    if (controlAcross) s[across] = expandAcross ? inner[across] : std::min(PreferredSizeOf(c, across), inner[across]);
    sizes.push_back(s);
    total += s[along];
  }
  total += spacing * static_cast<float>(children.size() - 1);
  float extra = inner[along] - total;
  // Spare room is shared equally, and only when the group controls that size. Two children of 100
  // with spacing 20 in 300 leave 80, so each becomes 140 and nothing is left for alignment.
  if (expandAlong && controlAlong && extra > 0.f) {
    for (Vector2& s : sizes) s[along] += extra / static_cast<float>(sizes.size());
    total = inner[along];
    extra = 0.f;
  }
  float pos = AlignOffset(childAlignment, along, extra);
  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 topLeft;
    topLeft[along] = (along == 0 ? padding.left : padding.top) + pos;
    topLeft[across] = (across == 0 ? padding.left : padding.top) + AlignOffset(childAlignment, across, inner[across] - sizes[i][across]);
    SetChild(children[i], topLeft, sizes[i]);
    pos += sizes[i][along] + spacing;
  }
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  const auto children = LayoutChildren();
  const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float size = 0.f;
  for (RectTransform* c : children) {
    const float s = PreferredSizeOf(c, axis);
    // Sizes add up along the group's own axis, while across it the largest child decides.
    size = axis == axis_ ? size + s : std::max(size, s);
  }
  if (axis == axis_ && !children.empty()) size += spacing * static_cast<float>(children.size() - 1);
  return size + pad;
}

int GridLayoutGroup::Columns() const {
  if (constraintCount > 0) return constraintCount;
  const Rect r = RectTransform::Of(gameObject())->rect();
  const float inner = r.width - padding.left - padding.right;
  // The last column needs no spacing after it, so one spacing is added first: (320 + 10) / (100 +
  // 10) gives 3 columns. At least one is returned, since callers divide by it.
  return std::max(1, static_cast<int>((inner + spacing.x) / std::max(1.f, cellSize.x + spacing.x)));
}

void GridLayoutGroup::Arrange() {
  const auto children = LayoutChildren();
  const int cols = Columns();
  const Rect r = RectTransform::Of(gameObject())->rect();
  // Fewer children than columns count at their real number, so a single short row is aligned by
  // its own width. A partial last row shares the start of the full rows.
  const float rowWidth = static_cast<float>(std::min<int>(cols, static_cast<int>(children.size()))) * (cellSize.x + spacing.x) - spacing.x;
  const float startX = padding.left + AlignOffset(childAlignment, 0, r.width - padding.left - padding.right - rowWidth);
  for (size_t i = 0; i < children.size(); ++i) {
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    SetChild(children[i], Vector2(startX + static_cast<float>(col) * (cellSize.x + spacing.x), padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)), cellSize);
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  // Without a fixed column count this depends on the group's current width, and so do both
  // preferred sizes.
  const int cols = Columns();
  if (axis == 0) {
    const int c = std::min(cols, std::max(n, 1));
    return padding.left + padding.right + static_cast<float>(c) * (cellSize.x + spacing.x) - spacing.x;
  }
  // Rounds up: 7 children in 3 columns need 3 rows. An empty grid still asks for one cell.
  const int rows = (n + cols - 1) / cols;
  return padding.top + padding.bottom + static_cast<float>(std::max(rows, 1)) * (cellSize.y + spacing.y) - spacing.y;
}

}  // namespace engine
