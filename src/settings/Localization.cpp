/*
 * Settles on a language column, then cuts phrases out of one text resource by line and column.
 * Start runs the two steps in order, because Localize reads the Language that
 * InitializeLocalization has set. The choice is kept in the saved store when there is one; without
 * a store it is worked out from the device at each start, unless forced. Labels and single
 * requests both end in Phrase, which uses Piece twice.
 */
#include "settings/Localization.h"

#include <array>

#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Text.h"

namespace smk {

namespace {
constexpr char kLineFeed = '\n';

struct SystemLanguageColumn {
    std::string_view name;
    int column;
};
constexpr std::array<SystemLanguageColumn, 4> kSystemLanguages{{{"Italian", Localization::Italian},
                                                                 {"French", Localization::French},
                                                                 {"Dutch", Localization::Dutch},
                                                                 {"Portuguese", Localization::Portuguese}}};

// Piece `index` of `text` cut at `separator`, empty pieces kept; `found` is false when there is none.
std::string_view Piece(std::string_view text, int index, char separator, bool& found) {
    // `found` tells an empty piece from a missing one: in "a//b" cut at '/', piece 1 is empty but
    // found, while piece 3 is not found.
    found = false;
    if (index < 0) return {};
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    const size_t end = text.find(separator, start);
    found = true;
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}
}  // namespace

void Localization::Start() {
    InitializeLocalization();
    Localize();
}

void Localization::InitializeLocalization() {
    auto* store = engine().services().Get<ISavedStore>();
    if (ForceLanguage) {
        // Saving the forced language means a later start without the flag keeps it.
        if (store) store->SetInt(SavedStateKeys::kLanguage, Language);
    } else if (!store || store->GetInt(SavedStateKeys::kLanguage, SavedStateKeys::kLanguageNotChosen) ==
                             SavedStateKeys::kLanguageNotChosen) {
        // The first start follows the device; once stored, a later change of the device's
        // language no longer changes the game's.
        Language = ColumnForSystemLanguage(IDevice::Of(engine()).SystemLanguage());
        if (store) store->SetInt(SavedStateKeys::kLanguage, Language);
    } else {
        Language = store->GetInt(SavedStateKeys::kLanguage);
    }
    // Listeners already see the new Language, but during Start the labels in `words` are not
    // filled yet.
    ChangeLangueageCallback.Invoke();
}

void Localization::Localize() {
    // Loaded once for all labels. If the resource is missing the text is empty, and the labels are
    // blanked.
    const std::string text = LoadText();
    for (const Words& w : words) {
        if (Text* label = w.TextUI.Get()) label->text = Phrase(text, w.Line, Language, SplitChar);
    }
}

std::string Localization::LocalizeString(int line) const { return Phrase(LoadText(), line, Language, SplitChar); }

int Localization::ColumnForSystemLanguage(std::string_view systemLanguage) {
    // The match is exact, including case.
    for (const auto& l : kSystemLanguages)
        if (l.name == systemLanguage) return l.column;
    return Default;
}

std::string Localization::Phrase(std::string_view text, int line, int column, char separator) {
    bool found = false;
    std::string_view row = Piece(text, line, kLineFeed, found);
    if (!found) return {};
    return std::string(Piece(row, column, separator, found));
}

std::string Localization::LoadText() const {
    auto asset = Resources::Of(engine()).LoadText(kResourceFolder + LocalizationFileName);
    return asset ? asset->text : std::string();
}

}  // namespace smk
