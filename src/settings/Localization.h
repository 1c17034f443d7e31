#pragma once
// The menu texts in five languages. A text resource ("Localization/Text/" + file name) holds one
// phrase per line, each line the phrase in every language separated by SplitChar; phrases are
// referred to by line number only. The component picks the language once when its scene starts
// (a forced one, the saved choice, or the device's system language on the very first start),
// fills its list of labels and answers single phrases to the car, driver and lobby menus.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "settings/MenuPhrases.h"

namespace smk {

class Text;

class Localization : public Component {
public:
    // Columns of a line.
    enum Languages { Default = 0, Italian = 1, French = 2, Dutch = 3, Portuguese = 4 };
    static constexpr int kLanguageCount = 5;
    static constexpr const char* kResourceFolder = "Localization/Text/";

    // Phrases that components ask for by number (see MenuPhrases for all of them).
    static constexpr int kLineCoinsShort = MenuPhrases::NotEnoughCoins;
    static constexpr int kLineOnlinePlayers = MenuPhrases::PlayersOnline;
    static constexpr int kLineRooms = MenuPhrases::Rooms;

    // One label to fill: its text widget and the phrase number.
    struct Words {
        Ref<Text> TextUI;
        int Line = 0;
    };

    int Language = Default;
    bool ForceLanguage = false;
    std::string LocalizationFileName = "Menu";
    // Carried for dialogue and objective texts; nothing reads them yet.
    std::string DialoguesFileName = "Dialogues";
    std::string ObjectiveFileName = "Objectives";
    char SplitChar = '/';
    char SplitCharInterlocutor = '#';
    // Run after the language was set (the lobby refreshes its counters).
    Event<> ChangeLangueageCallback;
    std::vector<Words> words;

    void Start() override;

    // Chooses the language: forced and saved, saved, or from the system language and saved.
    void InitializeLocalization();
    // Sets every label of `words` to its phrase.
    void Localize();
    // The phrase of number `line` in the chosen language; empty when the file, the line or the
    // column does not exist.
    std::string LocalizeString(int line) const;

    // The column for a system language name ("Italian" -> 1); any other language gives 0.
    static int ColumnForSystemLanguage(std::string_view systemLanguage);
    // Field `column` of line `line` of `text`, split at line feeds and at `separator`, keeping
    // empty pieces and any carriage return; empty when either does not exist.
    static std::string Phrase(std::string_view text, int line, int column, char separator);

private:
    std::string LoadText() const;
};

}  // namespace smk
