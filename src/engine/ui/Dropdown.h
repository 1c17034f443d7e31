#pragma once
// A choice list: shows the chosen option in its caption; a click opens the list of options over
// everything else on its canvas (with a screen-wide blocker behind it that closes it), and a click
// on an option chooses it and closes the list.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

namespace smk {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr float kDefaultItemHeight = 60.0f;  // canvas units per option row
    static constexpr float kLabelInset = 10.0f;

    Ref<Text> captionText;
    float itemHeight = kDefaultItemHeight;
    Color listColor = Color::white;
    Color itemColor = Color::white;
    Color selectedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
    Color itemTextColor = Color::black;
    int itemFontSize = 0;  // 0: the caption's size
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // The value is kept within the new options, without a change report.
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; fires onValueChanged on change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The row of an option while the list is open (named "Item <index>"), else null.
    GameObject* ItemObject(int index) const;

    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    void BuildItem(GameObject& list, int index, int fontSize);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<GameObject> blocker_;
    Ref<GameObject> list_;
    std::vector<Ref<GameObject>> items_;
};

}  // namespace smk
