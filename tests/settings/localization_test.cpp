// Localized menu texts: choosing the language once, reading phrases by line and column, and the
// shipped menu texts themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/MemorySavedStore.h"
#include "engine/ui/Text.h"
#include "settings/Localization.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;

// Runs Localization on small tables and then checks the shipped phrases against the same reader. A
// table has one line per phrase and one column per language, both counted from 0: English,
// Italian, French, Dutch, Portuguese. A scene puts a store, a device and a table into an engine; a
// test sets the saved language, system language and labels, and the first frame then chooses the
// column and fills the labels. Phrase needs no scene, as it works on the text alone. The Italian
// field of "Two" is empty on purpose.
constexpr const char* kTable =
    "Zero/Zero-it/Zero-fr/Zero-nl/Zero-pt\n"
    "One/Uno/Un/Een/Um\n"
    "Two//Deux/Twee/Dois\n";

// Store and device are shared with the engine's services, so a test can change them before Start
// and read what was saved after it.
struct LocalizationScene {
    Engine engine{EngineOptions{1, false}};
    std::shared_ptr<MemorySavedStore> store = std::make_shared<MemorySavedStore>();
    std::shared_ptr<HeadlessDevice> device = std::make_shared<HeadlessDevice>();
    Localization* words = nullptr;

    explicit LocalizationScene(std::string table = kTable) {
        engine.services().Set<ISavedStore>(store);
        engine.services().Set<IDevice>(device);
        device->language = "English";
        // Registered under the name the component reads its phrases from, before the component
        // exists, so the test's table is used.
        Resources::Of(engine).RegisterText("Localization/Text/Menu", std::move(table));
        words = engine.CreateObject("Localization")->AddComponent<Localization>();
    }
    Text* Label(int line) {
        Text* t = engine.CreateObject("Label" + std::to_string(line))->AddComponent<Text>();
        // A marker no table contains: a label that ends up empty was written with an empty phrase,
        // while one left alone still says "unset".
        t->text = "unset";
        // Ties the label to its line. Call Label before Start, as the labels are filled on that
        // first frame.
        words->words.push_back({t, line});
        return t;
    }
    void Start() { engine.Step(1, 1.0 / 60.0); }
};

TEST(Localization, TheFirstStartFollowsTheSystemLanguageAndSavesIt) {
    struct Case {
        const char* system;
        int column;
    };
    for (Case c : {Case{"Italian", 1}, Case{"French", 2}, Case{"Dutch", 3}, Case{"Portuguese", 4},
                   Case{"English", 0}, Case{"German", 0}, Case{"Japanese", 0}}) {
        // A fresh scene for each case; with a shared store the language saved by the first case
        // would win in all the others.
        LocalizationScene s;
        s.device->language = c.system;
        s.Start();
        EXPECT_EQ(s.words->Language, c.column) << c.system;
        EXPECT_EQ(s.store->GetInt(Keys::kLanguage, Keys::kLanguageNotChosen), c.column);
    }
}

TEST(Localization, TheSavedChoiceWinsOverALaterSystemLanguage) {
    LocalizationScene s;
    s.store->SetInt(Keys::kLanguage, 2);
    s.device->language = "Italian";
    s.Start();
    EXPECT_EQ(s.words->Language, 2);
    EXPECT_EQ(s.store->GetInt(Keys::kLanguage), 2);
}

TEST(Localization, AForcedLanguageIsUsedAndSaved) {
    LocalizationScene s;
    s.store->SetInt(Keys::kLanguage, 1);
    s.words->ForceLanguage = true;
    s.words->Language = 3;
    Text* one = s.Label(1);
    s.Start();
    EXPECT_EQ(s.store->GetInt(Keys::kLanguage), 3);
    EXPECT_EQ(one->text, "Een");
}

TEST(Localization, ThePhraseIsTheFieldOfTheChosenColumn) {
    struct Case {
        int line;
        int column;
        const char* phrase;
    };
    // An empty field still counts as a column: in "Two//Deux/Twee/Dois" column 1 is "" and column
    // 2 is still "Deux". Column 4 is ended by the line feed instead of a separator.
    for (Case c : {Case{1, 2, "Un"}, Case{0, 4, "Zero-pt"}, Case{2, 1, ""}, Case{2, 0, "Two"}, Case{0, 0, "Zero"}})
        EXPECT_EQ(Localization::Phrase(kTable, c.line, c.column, '/'), c.phrase) << c.line << "," << c.column;
}

TEST(Localization, AMissingLineOrColumnGivesAnEmptyText) {
    for (int line : {3, 4, 99, -1}) EXPECT_EQ(Localization::Phrase(kTable, line, 0, '/'), "") << line;
    for (int column : {5, 12, -1}) EXPECT_EQ(Localization::Phrase(kTable, 1, column, '/'), "") << column;
    // Three columns and no line feed at the end, so column 7 is missing even on the line that
    // exists.
    LocalizationScene s("Only/one/line");
    s.store->SetInt(Keys::kLanguage, 7);  // a saved value beyond the known languages is used as is
    Text* missing = s.Label(0);
    Text* farLine = s.Label(40);
    s.Start();
    EXPECT_EQ(s.words->Language, 7);
    EXPECT_EQ(missing->text, "");
    EXPECT_EQ(farLine->text, "");
    EXPECT_EQ(s.words->LocalizeString(12), "");
}

TEST(Localization, CarriageReturnsStayOnTheLastColumn) {
    // Lines are split at the line feed alone, which leaves the carriage return as part of column
    // 4. The next line still starts cleanly at "F".
    const std::string crlf = "A/B/C/D/E\r\nF/G/H/I/J\r\n";
    EXPECT_EQ(Localization::Phrase(crlf, 0, 4, '/'), "E\r");
    EXPECT_EQ(Localization::Phrase(crlf, 1, 4, '/'), "J\r");
    EXPECT_EQ(Localization::Phrase(crlf, 1, 0, '/'), "F");
}

TEST(Localization, TheSeparatorIsASetting) {
    EXPECT_EQ(Localization::Phrase("a;b;c", 0, 1, ';'), "b");
    // Only the given separator splits: the fields are "a/b" and "c", so the slash is plain text
    // here.
    EXPECT_EQ(Localization::Phrase("a/b;c", 0, 1, ';'), "c");
}

TEST(Localization, LabelsAndSinglePhrasesUseTheChosenLanguage) {
    LocalizationScene s;
    s.device->language = "Portuguese";
    int announced = 0;
    // The check runs inside the callback because listeners read Language there; it has to be set
    // before the announcement, not just by the end of the frame.
    s.words->ChangeLangueageCallback.Subscribe([&announced, &s] {
        ++announced;
        EXPECT_EQ(s.words->Language, Localization::Portuguese);
    });
    Text* zero = s.Label(0);
    Text* two = s.Label(2);
    s.Start();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(zero->text, "Zero-pt");
    EXPECT_EQ(two->text, "Dois");
    EXPECT_EQ(s.words->LocalizeString(1), "Um");
}

// ---- the shipped menu texts ----

std::string ShippedMenuTexts() {
    // Binary mode hides no carriage returns, which the check for line feeds relies on. A file that
    // cannot be opened gives an empty text, and the test for every line stops on that.
    std::ifstream in(std::string(SMK_SOURCE_DIR) + "/assets/Localization/Text/Menu.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line feed and adds no empty line after the last one, so a file that ends
    // in a line feed is not counted one phrase too long.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Localization, APhraseFileInLatin1ReadsBackAsCleanJsonWithTheReplacementMark) {
    // The Italian column saved by an editor in Latin-1: its e-grave is the single byte 0xE8.
    LocalizationScene s("Coffee/Caff\xE8/Caf\xE9/Koffie/Caf\xE9\n");
    s.device->language = "Italian";
    s.Label(0);
    s.Start();
    std::ostringstream out;
    ScriptRunner runner(s.engine, out);
    // The label's text is read back through a script command, whose printed JSON has to be valid
    // even though the phrase holds a byte that is not UTF-8.
    ASSERT_EQ(runner.RunText("text Label0\n"), 0) << out.str();
    std::string line = out.str();
    line.pop_back();  // the line's end
    // accept reports bad JSON without throwing, and the ASSERT stops the test before parse could
    // throw on it.
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(nlohmann::json::parse(line)["value"], "Caff\xEF\xBF\xBD");
}

TEST(MenuTexts, EveryLineHoldsAPhraseInAllFiveLanguages) {
    const std::string text = ShippedMenuTexts();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos) << "line feeds only";
    const auto lines = Lines(text);
    // kLineRooms is an index counted from 0, so the file needs at least one line more than its
    // value.
    ASSERT_GT(lines.size(), static_cast<size_t>(Localization::kLineRooms));
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Four separators make five fields. A slash inside a phrase would add a field and push the
        // later languages one column along.
        EXPECT_EQ(std::count(line.begin(), line.end(), '/'), Localization::kLanguageCount - 1) << "line " << n;
        for (int column = 0; column < Localization::kLanguageCount; ++column)
            EXPECT_FALSE(Localization::Phrase(text, static_cast<int>(n), column, '/').empty()) << n << "," << column;
    }
}

TEST(MenuTexts, ThePhrasesOtherMenusAskFor) {
    const std::string text = ShippedMenuTexts();
    // Looks for a word instead of the whole phrase, so the wording may change, but a line inserted
    // above that shifts the numbering is likely to be noticed.
    EXPECT_NE(Localization::Phrase(text, Localization::kLineCoinsShort, Localization::Default, '/').find("coins"),
              std::string::npos);
    // The lobby puts a count after these two labels.
    for (int line : {Localization::kLineOnlinePlayers, Localization::kLineRooms})
        for (int column = 0; column < Localization::kLanguageCount; ++column)
            EXPECT_EQ(Localization::Phrase(text, line, column, '/').back(), ':') << line << "," << column;
}

}  // namespace
}  // namespace smk
