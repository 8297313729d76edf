/*
 * Keeps UTF-8 text and edits it as a list of code points, so the caret and the limit count
 * characters, not bytes. While focused, Update passes typed text and keys to the edit methods, and
 * LateUpdate copies the outcome to the text component. The caret must stay between 0 and the
 * code-point count, because the edits use it as an offset into that list.
 */
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
std::vector<std::string> CodePoints(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    // The first byte is taken whatever it is, so the loop moves on even in malformed text. Bytes
    // of the form 10xxxxxx then join it: C3 A9 becomes one entry.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) >> 6) == 0x2) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}
std::string Join(const std::vector<std::string>& cps, size_t from = 0, size_t to = std::string::npos) {
  std::string out;
  for (size_t i = from; i < cps.size() && i < to; ++i) out += cps[i];
  return out;
}
}  // namespace

void InputField::SetTextWithoutNotify(const std::string& t) {
  auto cps = CodePoints(Text::Sanitize(t));
  // One line only: line breaks are dropped.
  std::erase(cps, std::string("\n"));
  if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(static_cast<size_t>(characterLimit));
  text_ = Join(cps);
  // Shorter text may leave the caret past the end, where Insert would step outside the list.
  caret_ = math::Clamp(caret_, 0, static_cast<int>(cps.size()));
}

void InputField::set_text(const std::string& t) {
  const std::string before = text_;
  SetTextWithoutNotify(t);
  // Compared after cleaning and cutting, so input that ends up as the same text raises nothing.
  if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::set_caretPosition(int p) { caret_ = math::Clamp(p, 0, static_cast<int>(CodePoints(text_).size())); }

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  focused_ = true;
  caret_ = static_cast<int>(CodePoints(text_).size());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a listener that ends the edit again returns at once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Insert(const std::string& utf8) {
  if (readOnly) return;
  auto cps = CodePoints(text_);
  const auto add = CodePoints(Text::Sanitize(utf8));
  std::vector<std::string> merged(cps.begin(), cps.begin() + caret_);
  size_t added = 0;
  for (const auto& cp : add) {
    if (cp == "\n") continue;
    // With a limit of 5, inserting "xy" into "abcd" adds only "x", and the caret moves by 1.
    if (characterLimit > 0 && static_cast<int>(cps.size() + added) >= characterLimit) break;
    merged.push_back(cp);
    ++added;
  }
  merged.insert(merged.end(), cps.begin() + caret_, cps.end());
  const std::string next = Join(merged);
  if (next == text_) return;
  text_ = next;
  caret_ += static_cast<int>(added);
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  if (readOnly || caret_ <= 0) return;
  auto cps = CodePoints(text_);
  cps.erase(cps.begin() + (caret_ - 1));
  text_ = Join(cps);
  --caret_;
  onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  const InputSystem& in = Run::Get<InputSystem>();
  if (!in.typedText().empty()) Insert(in.typedText());
  if (in.KeyDown("Backspace")) Backspace();
  if (in.KeyDown("Left")) set_caretPosition(caret_ - 1);
  if (in.KeyDown("Right")) set_caretPosition(caret_ + 1);
  if (in.KeyDown("Return") || in.KeyDown("Keypad Enter")) DeactivateInputField();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (Text* t = textComponent.get()) {
    std::string shown = text_;
    if (focused_) {
      auto cps = CodePoints(text_);
      // The caret bar goes only into the shown copy; text_ does not contain it.
      shown = Join(cps, 0, static_cast<size_t>(caret_)) + "|" + Join(cps, static_cast<size_t>(caret_));
    }
    t->set_text(shown);
  }
  if (Text* p = placeholder.get()) p->set_enabled(text_.empty() && !focused_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Disabling a focused field still ends its edit and raises onEndEdit.
  DeactivateInputField();
}

}  // namespace engine
