#pragma once
// A line of text the player types: focused by a press on it, fed by the event system's keyboard
// entry, finished by submitting or by pressing elsewhere. Every accepted keystroke reports the new
// text; finishing reports the final text once. Focusing selects the old text, so the first
// keystroke replaces it.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputValidation.h"
#include "engine/ui/Selectable.h"

namespace smk {

class Text;

class InputField : public Selectable {
public:
    static constexpr char kPasswordMask = '*';

    // The label that shows the text, and the hint shown while the text is empty.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;  // characters; 0 for no limit
    bool readOnly = false;
    bool selectAllOnFocus = true;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered by the content type and cut to the character limit; fires onValueChanged on change.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    bool isFocused() const { return focused_; }

    // Keyboard entry while focused (the event system routes it here).
    void TypeText(std::string_view utf8);
    void Backspace();

    // Focus bookkeeping, called by the event system.
    void FocusGained();
    void FocusLost(bool sendEndEdit);

    void OnPointerDown(PointerEventData& data) override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    std::string Filtered(std::string_view value) const;
    bool HasRoom(std::string_view current) const;
    void Assign(std::string value, bool notify);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
    bool replaceOnType_ = false;
};

}  // namespace smk
