/*
 * Builds four race displays under one full-size host: banner, status strip, warning strip and
 * results board. Each helper creates its objects, hides the topmost one and hands RaceHud that
 * object together with the texts inside it, so RaceHud can show a display and fill in its words.
 * The events are listed in RaceHud before the displays are made. The canvas's fade is moved to the
 * end last, because the new host would otherwise lie over it.
 */
#include "content/HudRace.h"

#include "content/HudArt.h"
#include "content/HudLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/RaceHud.h"
#include "settings/Localization.h"
#include "stunts/EventManager.h"

namespace smk {

using namespace hud_layout;

namespace {
constexpr Vector2 kStatusSize{620, 68};
constexpr float kStatusTop = -180.0f;  // below the menu button and the coins
constexpr Vector2 kWarningSize{900, 76};
constexpr float kWarningY = 20.0f;
constexpr Vector2 kBannerSize{1400, 360};
constexpr float kBannerY = 190.0f;
constexpr Vector2 kResultsSize{820, 440};
constexpr float kResultsTitleHeight = 90.0f;
constexpr float kResultsInset = 16.0f;
constexpr Color kPanelFill{0.05f, 0.06f, 0.08f, 0.82f};
constexpr Color kPanelEdge{0.85f, 0.88f, 0.95f, 1.0f};
constexpr Color kWarningFill{0.55f, 0.16f, 0.03f, 0.9f};
constexpr Color kBannerColour{1.0f, 0.86f, 0.25f, 1.0f};
constexpr Color kShadowColour{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Vector2 kShadowOffset{5.0f, -5.0f};
constexpr int kBannerFont = 150;

// The face is drawn at half the size in units, so the status strip's 620 by 68 becomes a 310 by 34
// picture. The caller still has to place the board; `size` only shapes the picture here.
Image* Board(Engine& e, const char* name, GameObject* parent, Vector2 size, const Color& fill) {
    Image* img = Picture(e, name, parent,
                         HudArt::Panel(std::string(name) + "Face", static_cast<int>(size.x / 2), static_cast<int>(size.y / 2),
                                       14, fill, kPanelEdge, 2));
    return img;
}

void Banner(Engine& e, GameObject* host, RaceHud& hud) {
    // A dark copy a little down and right of the banner keeps it readable on a bright sky.
    GameObject* holder = Node(e, "RaceBannerUI", host);
    RectTransform::Of(*holder).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBannerY}, kBannerSize);
    // Made before the banner so that it is drawn behind it.
    Text* shadow = Label(e, "RaceBannerShadow", holder, kBannerFont, TextAnchor::MiddleCenter);
    // The same offset on both corners shifts the rect without changing its size.
    RectTransform::Of(shadow->gameObject()).Stretch(kShadowOffset, kShadowOffset);
    shadow->color = kShadowColour;
    Text* banner = Label(e, "RaceBanner", holder, kBannerFont, TextAnchor::MiddleCenter);
    RectTransform::Of(banner->gameObject()).Stretch();
    banner->color = kBannerColour;
    holder->SetActive(false);
    hud.BannerUI = holder;
    hud.BannerText = banner;
    // RaceHud gets both texts, because the shadow has to carry the same words as the banner.
    hud.BannerShadow = shadow;
}

void Status(Engine& e, GameObject* host, RaceHud& hud) {
    Image* strip = Board(e, "RaceStatusUI", host, kStatusSize, kPanelFill);
    // -64 + 24 puts the strip 40 units from the right edge, 24 nearer than the side inset; the
    // negative top counts down from the canvas's upper edge.
    RectTransform::Of(strip->gameObject()).Place({1, 1}, {1, 1}, {-kSideInset + 24.0f, kStatusTop}, kStatusSize);
    Text* text = Label(e, "RaceStatusText", &strip->gameObject(), 32, TextAnchor::MiddleCenter);
    RectTransform::Of(text->gameObject()).Stretch({16, 0}, {-16, 0});
    strip->gameObject().SetActive(false);
    hud.StatusUI = &strip->gameObject();
    hud.StatusText = text;
}

void Warning(Engine& e, GameObject* host, RaceHud& hud) {
    Image* strip = Board(e, "RaceWarningUI", host, kWarningSize, kWarningFill);
    RectTransform::Of(strip->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, kWarningY}, kWarningSize);
    Text* text = Label(e, "RaceWarningText", &strip->gameObject(), 38, TextAnchor::MiddleCenter);
    RectTransform::Of(text->gameObject()).Stretch({16, 0}, {-16, 0});
    strip->gameObject().SetActive(false);
    hud.WarningUI = &strip->gameObject();
    hud.WarningText = text;
}

void Results(Engine& e, GameObject* host, RaceHud& hud) {
    Image* board = Board(e, "RaceResultsUI", host, kResultsSize, kPanelFill);
    RectTransform::Of(board->gameObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, kResultsSize);
    Text* title = Label(e, "RaceResultsTitle", &board->gameObject(), 52, TextAnchor::MiddleCenter);
    RectTransform::Of(title->gameObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -kResultsInset},
                                                 {kResultsSize.x - 40, kResultsTitleHeight});
    title->color = kBannerColour;
    // The title takes 16 to 106 units below the top edge, and another 16 of space follows: -90 -
    // 32 = -122, where the rows begin.
    const float top = -kResultsTitleHeight - 2 * kResultsInset;
    Text* rows = Label(e, "RaceResultsText", &board->gameObject(), 34, TextAnchor::UpperLeft);
    RectTransform::Of(rows->gameObject()).Stretch({60, 30}, {-60, top});
    // The times use the rows' rect and font size, aligned to the other side. Both texts must break
    // their lines alike for a time to stand level with its row.
    Text* times = Label(e, "RaceResultsTimes", &board->gameObject(), 34, TextAnchor::UpperRight);
    RectTransform::Of(times->gameObject()).Stretch({60, 30}, {-60, top});
    times->color = kBannerColour;
    board->gameObject().SetActive(false);
    hud.ResultsUI = &board->gameObject();
    hud.ResultsTitle = title;
    hud.ResultsText = rows;
    hud.ResultsTimes = times;
}
}  // namespace

RaceHud* BuildRaceHud(Engine& e, GameObject* canvas, const std::vector<EventManager*>& races) {
    GameObject* host = Node(e, "RaceHud", canvas);
    RectTransform::Of(*host).Stretch();
    host->AddComponent<Localization>();
    auto* hud = host->AddComponent<RaceHud>();
    for (EventManager* race : races) hud->Events.emplace_back(race);
    Banner(e, host, *hud);
    Status(e, host, *hud);
    Warning(e, host, *hud);
    Results(e, host, *hud);
    // The screen fade must still cover everything: put it back last on the canvas.
    if (GameObject* fade = canvas->Find("Fade")) {
        // Leaving the canvas and joining it again makes the fade its last child. Without a child
        // named Fade the step is skipped.
        fade->SetParent(nullptr, false);
        fade->SetParent(canvas, false);
    }
    return hud;
}

}  // namespace smk
