#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

// A one-line text entry. A tap focuses it; typed text goes in at the caret, Backspace removes
// one whole character, Return (or a tap elsewhere) ends the edit.
class InputField final : public Selectable {
 public:
  InputField() = default;
  // Shows the text (with the caret while focused).
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Text> placeholder;
  // Characters (code points), 0 for no limit.
  int characterLimit = 0;
  bool readOnly = false;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the limit; raises onValueChanged when it changes.
  void set_text(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  // The caret as a code-point index.
  int caretPosition() const { return caret_; }
  void set_caretPosition(int p);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();
  // Edits, as typing does.
  void Insert(const std::string& utf8);
  void Backspace();

  void OnPointerClick(const PointerEventData&) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
};

}  // namespace engine
