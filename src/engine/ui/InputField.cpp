/*
 * Edits a line of UTF-8 text one character at a time while the event system gives it the focus. A
 * press asks the event system for the focus, which ends the edit of another field and calls
 * FocusGained here; typed text then arrives until FocusLost. Typed and assigned text pass the same
 * content type and length checks, and changes go through Assign, which refreshes the label before
 * it reports them.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace smk {

bool InputField::HasRoom(std::string_view current) const {
    // Counts characters, not bytes: with a limit of 3, two accented letters that take four bytes
    // still leave room for one more.
    return characterLimit <= 0 || Utf8::Length(current) < static_cast<size_t>(characterLimit);
}

std::string InputField::Filtered(std::string_view value) const {
    std::string out;
    for (char32_t ch : Utf8::Decode(value)) {
        if (!HasRoom(out)) break;
        // Validated against what has been accepted so far, as in typing. A result of 0 drops that
        // character and the loop goes on, whereas a full text ends it.
        if (char32_t accepted = InputValidation::Validate(contentType, out, ch)) Utf8::Append(out, accepted);
    }
    return out;
}

void InputField::Assign(std::string value, bool notify) {
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) {
        const std::string copy = text_;  // a listener may set the text again
        onValueChanged.Invoke(copy);
    }
}

void InputField::SetText(std::string_view value) { Assign(Filtered(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(Filtered(value), false); }

void InputField::TypeText(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    for (char32_t ch : Utf8::Decode(utf8)) {
        // Characters are assigned singly, so typing "abc" reports up to three changes. While the
        // old text is selected, the first accepted character starts from an empty string; a
        // rejected one leaves both text and selection alone.
        std::string next = replaceOnType_ ? std::string() : text_;
        if (!HasRoom(next)) continue;
        const char32_t accepted = InputValidation::Validate(contentType, next, ch);
        if (!accepted) continue;
        Utf8::Append(next, accepted);
        replaceOnType_ = false;
        Assign(std::move(next), true);
        if (!focused_) return;  // a listener ended the edit
    }
}

void InputField::Backspace() {
    if (!focused_ || readOnly) return;
    std::string next = text_;
    // With the old text still selected, one backspace removes all of it.
    if (replaceOnType_) {
        next.clear();
    } else {
        Utf8::PopBack(next);
    }
    replaceOnType_ = false;
    Assign(std::move(next), true);
}

void InputField::FocusGained() {
    focused_ = true;
    replaceOnType_ = selectAllOnFocus && !text_.empty();
}

void InputField::FocusLost(bool sendEndEdit) {
    focused_ = false;
    replaceOnType_ = false;
    if (sendEndEdit) {
        const std::string copy = text_;
        onEndEdit.Invoke(copy);
    }
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) EventSystem::Of(engine()).SetFocus(this);
}

void InputField::OnEnable() { UpdateLabel(); }

// The label and hint may be wired after the text was set; they catch up each frame.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused_) return;
    if (EventSystem* es = EventSystem::Find(engine())) {
        // Goes through the event system so that it forgets this field too; it calls back
        // FocusLost(false), so disabling reports no end of edit. With no event system the field
        // drops the focus itself.
        es->ClearFocus(false);
    } else {
        FocusLost(false);
    }
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        // One mask sign per character, so a password of two letters that takes three bytes shows
        // two.
        label->text = contentType == InputContentType::Password
                          ? std::string(Utf8::Length(text_), kPasswordMask)
                          : text_;
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

}  // namespace smk
