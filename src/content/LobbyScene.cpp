/*
 * Lays out the online lobby: camera, canvas, a room browser with three panels, a connecting box, a
 * status line, a notice and a black cover. One LobbyManager is the hub: the build steps put
 * widgets into its fields, and the buttons call back into it through plain pointers. So it is
 * created and given its defaults before the panels, and has to live as long as their buttons do.
 * Room rows come from a template registered here, not from the scene build itself. The phrase
 * lookup runs last, once the labels it searches for exist.
 */
#include "content/LobbyScene.h"

#include "content/DrivingScene.h"
#include "content/HudArt.h"
#include "content/LobbyServer.h"
#include "content/UiArt.h"
#include "core/InRaceMenuSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/MenuSounds.h"
#include "menu/MenuWidgets.h"
#include "multiplayer/LobbyManager.h"
#include "multiplayer/RoomListEntry.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"
#include "vehicle/VehicleInfoLabel.h"

namespace smk {

namespace {
namespace W = MenuWidgets;
constexpr Vector2 kListSize{1160.f, 640.f};
constexpr float kRowHeight = 88.f;
constexpr float kRowSpacing = 10.f;
// Limits for the minus and plus buttons in PlayersCap.
constexpr int kMinPlayers = 2;
constexpr int kMaxPlayers = 16;
constexpr int kDefaultMaxPlayers = 8;
constexpr Color kBackdropTop{0.05f, 0.06f, 0.11f, 1.f};
constexpr Color kBackdropBottom{0.22f, 0.12f, 0.1f, 1.f};
constexpr Color kRowTint{0.12f, 0.14f, 0.2f, 0.95f};
constexpr Color kEliteGold{1.f, 0.78f, 0.15f, 1.f};
constexpr Color kDim{1.f, 1.f, 1.f, 0.6f};

// A white rounded box drawn at half the widget's size, so its corners stay round when stretched.
std::shared_ptr<Texture> PanelFace(const std::string& name, const Vector2& size, float radius = 18.f) {
    // The 1160 by 640 list gets a 580 by 320 texture. It is white so that the image's own colour
    // decides the tint.
    return HudArt::Panel(name, static_cast<int>(size.x / 2), static_cast<int>(size.y / 2), radius, Color::white,
                         Color::white, 0.f);
}

// The lobby's backdrop: a warm dusk at the top fading to night blue at the bottom.
std::shared_ptr<Texture> Backdrop() {
    // Four columns are enough, as the colour changes only with y. Row 0 is exactly kBackdropBottom
    // and row 63 exactly kBackdropTop, because y is divided by 63 and not by 64.
    constexpr int kHeight = 64;
    auto t = std::make_shared<Texture>("LobbyBackdrop", 4, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel(x, y, Color::Lerp(kBackdropBottom, kBackdropTop, static_cast<float>(y) / (kHeight - 1)));
    return t;
}

// A tinted box whose rounded face is drawn for the spot's proportions, under the widget's name
// plus "Face".
Image* Rounded(Engine& e, GameObject* parent, const std::string& name, const W::Spot& spot, const Color& tint) {
    Image* image = W::Box(e, parent, name, spot, tint);
    image->sprite = PanelFace(name + "Face", spot.size);
    return image;
}

// Makes a button, then gives its image a rounded face and the tint; a button whose object has no
// Image keeps its look. onClick may be null when the caller subscribes later, as CreatePanel does
// for the public room button.
Button* Action(Engine& e, GameObject* parent, const std::string& name, const std::string& label, const W::Spot& spot,
               std::function<void()> onClick, const Color& tint = W::kButtonTint) {
    Button* b = W::MakeButton(e, parent, name, label, spot, std::move(onClick));
    if (auto* face = b->gameObject().GetComponent<Image>()) {
        face->sprite = PanelFace(name + "Face", spot.size, 14.f);
        face->color = tint;
    }
    return b;
}

// Template builder for one row, the whole of which is a button. It only makes and wires the
// widgets: the room's name and seats start empty and are handed to the RoomListEntry.
GameObject* RoomRow(Engine& e, GameObject* parent) {
    GameObject* row = e.CreateObject("RoomRow", parent);
    // 1160 - 40 = 1120 wide: the content is 1140 wide and its layout pads 10 on each side.
    RectTransform::Of(*row).Place({0.5f, 1.f}, {0.5f, 1.f}, {0, 0}, {kListSize.x - 40.f, kRowHeight});
    auto* face = row->AddComponent<Image>();
    face->sprite = PanelFace("LobbyRowFace", {kListSize.x - 40.f, kRowHeight}, 14.f);
    face->color = kRowTint;
    auto* entry = row->AddComponent<RoomListEntry>();
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = face;
    // The click goes through a Ref, so it does nothing once the row's entry is gone.
    Ref<RoomListEntry> ref(entry);
    button->onClick.Subscribe([ref] {
        if (RoomListEntry* en = ref.Get()) en->JoinRoom();
    });
    Image* badge = W::Box(e, row, "BadgeIcon", {{0.f, 0.5f}, {24.f, 0.f}, {48.f, 48.f}}, Color::white);
    badge->sprite = UiArt::Disc("EliteBadge", kEliteGold, Color(1.f, 0.95f, 0.6f, 1.f));
    // Lets a click on the badge through to the row's button.
    badge->raycastTarget = false;
    entry->badgeIcon = &badge->gameObject();
    entry->roomName = W::Label(e, row, "RoomName", "", {{0.f, 0.5f}, {96.f, 0.f}, {720.f, 60.f}}, W::kBodySize,
                               TextAnchor::MiddleLeft);
    entry->maxPlayers = W::Label(e, row, "MaxPlayers", "", {{1.f, 0.5f}, {-150.f, 0.f}, {160.f, 60.f}}, W::kBodySize,
                                 TextAnchor::MiddleRight);
    Text* join = W::Label(e, row, "JoinHint", "JOIN", {{1.f, 0.5f}, {-24.f, 0.f}, {110.f, 60.f}}, W::kSmallSize,
                           TextAnchor::MiddleRight);
    join->color = W::kAccent;
    entry->joinHint = join;
    return row;
}

// Panel 0: the list of open rooms and the ways on from it.
GameObject* ListPanel(Engine& e, GameObject* browser, LobbyManager& lobby) {
    GameObject* panel = W::Panel(e, browser, "RoomListPanel");
    Rounded(e, panel, "ListBack", {W::kCentre, {0, 10}, kListSize}, W::kPanelTint);
    // The viewport is 20 smaller than its back in both directions. Its RectMask clips the rows,
    // while the ScrollRect moves the content beneath it, up and down only.
    GameObject* view = W::Node(e, panel, "RoomListViewport", {W::kCentre, {0, 10}, kListSize - Vector2{20.f, 20.f}});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = e.CreateObject("RoomsContent", view);
    // Hung from the viewport's top centre, so the list starts at its first row; the width is the
    // viewport's 1140.
    RectTransform::Of(*content).Place({0.5f, 1.f}, {0.5f, 1.f}, {0, 0}, {kListSize.x - 20.f, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = kRowSpacing;
    layout->padding = {10, 10, 10, 10};
    scroll->viewport = &RectTransform::Of(*view);
    scroll->content = &RectTransform::Of(*content);
    lobby.roomsContent = content;
    Text* none = W::Label(e, panel, "NoRoomsYet", "No rooms yet. Create the first one!", {W::kCentre, {0, 10}, {900, 80}});
    none->color = kDim;
    lobby.noRoomsYet = &none->gameObject();
    // Hidden at first, so the lobby does not claim there are no rooms before it has a list.
    none->gameObject().SetActive(false);
    LobbyManager* m = &lobby;
    // Quick room acts at once, while the other two only switch panels. The numbers 1 and 2 are the
    // panels' places in browseRoomsPanels.
    Action(e, panel, "CreateRoomButton", "Quick room", {W::kBottom, {-400, 70}, {340, 90}}, [m] { m->CreateRoom(); },
           W::kAccent);
    Action(e, panel, "OpenCreatePanelButton", "Create room", {W::kBottom, {0, 70}, {340, 90}}, [m] { m->OpenPanel(1); });
    Action(e, panel, "OpenJoinPanelButton", "Join by name", {W::kBottom, {400, 70}, {340, 90}}, [m] { m->OpenPanel(2); });
    return panel;
}

// Shows the seat count between a minus and a plus button. The number is kept only in the manager's
// roomMaxPlayers: both buttons change it there and then call the same show, which reads it back.
// The first show runs during the build, so the default must already be set.
Text* PlayersCap(Engine& e, GameObject* panel, LobbyManager& lobby) {
    Text* cap = W::Label(e, panel, "MaxPlayersText", "", {W::kCentre, {0, -30}, {400, 70}});
    LobbyManager* m = &lobby;
    Ref<Text> ref(cap);
    auto show = [m, ref] {
        if (Text* t = ref.Get()) t->text = "Players: " + std::to_string(m->roomMaxPlayers);
    };
    show();
    Action(e, panel, "FewerPlayersButton", "-", {W::kCentre, {-260, -30}, {90, 80}}, [m, show] {
        // Clamped after the step: at 2 the minus gives max(2, 1) = 2, and at 16 the plus gives
        // min(16, 17) = 16.
        m->roomMaxPlayers = std::max(kMinPlayers, m->roomMaxPlayers - 1);
        show();
    });
    Action(e, panel, "MorePlayersButton", "+", {W::kCentre, {260, -30}, {90, 80}}, [m, show] {
        m->roomMaxPlayers = std::min(kMaxPlayers, m->roomMaxPlayers + 1);
        show();
    });
    return cap;
}

// Panel 1: a room of the player's own, named, public or not, with its seats.
GameObject* CreatePanel(Engine& e, GameObject* browser, LobbyManager& lobby) {
    GameObject* panel = W::Panel(e, browser, "CreateRoomPanel");
    Rounded(e, panel, "CreateBack", {W::kCentre, {0, 10}, {900, 560}}, W::kPanelTint);
    W::Label(e, panel, "CreateTitle", "Create a room", {W::kCentre, {0, 220}, {800, 70}}, W::kTitleSize);
    InputField* name = W::Field(e, panel, "RoomNameInput", {W::kCentre, {0, 110}, {700, 80}}, "");
    // The placeholder is built empty and handed to the manager; the cast gives null if it is not a
    // Text.
    lobby.roomNamePlaceHolder = dynamic_cast<Text*>(name->placeholder.Get());
    LobbyManager* m = &lobby;
    // Each edit goes straight to the manager, which is why CreateCustomRoom needs no name passed
    // to it.
    name->onValueChanged.Subscribe([m](const std::string& t) { m->SetRoomName(t); });
    PlayersCap(e, panel, lobby);
    // Built without a handler, because the handler needs the label of the finished button. The
    // starting words go with publicRoom being true.
    Button* pub = Action(e, panel, "PublicRoomButton", "Public room", {W::kCentre, {0, -140}, {400, 80}}, nullptr);
    Ref<Text> pubLabel(W::LabelOf(*pub));
    pub->onClick.Subscribe([m, pubLabel] {
        m->SetIsPublicRoom(!m->publicRoom);
        // Reads the flag back after the change, so the label shows what the manager holds.
        if (Text* t = pubLabel.Get()) t->text = m->publicRoom ? "Public room" : "Private room";
    });
    Action(e, panel, "CreateCustomRoomButton", "Create", {W::kBottom, {160, 70}, {300, 90}}, [m] { m->CreateCustomRoom(); },
           W::kAccent);
    Action(e, panel, "CreateBackButton", "Back", {W::kBottom, {-160, 70}, {300, 90}}, [m] { m->OpenPanel(0); });
    return panel;
}

// Panel 2: a room found by its name (a private room is not listed).
GameObject* JoinPanel(Engine& e, GameObject* browser, LobbyManager& lobby) {
    GameObject* panel = W::Panel(e, browser, "JoinRoomPanel");
    Rounded(e, panel, "JoinBack", {W::kCentre, {0, 10}, {900, 440}}, W::kPanelTint);
    W::Label(e, panel, "JoinTitle", "Join a room by its name", {W::kCentre, {0, 160}, {800, 70}}, W::kTitleSize);
    InputField* name = W::Field(e, panel, "JoinRoomInput", {W::kCentre, {0, 40}, {700, 80}}, "");
    lobby.roomNamePlaceHolderJoin = dynamic_cast<Text*>(name->placeholder.Get());
    LobbyManager* m = &lobby;
    Ref<InputField> field(name);
    // Here the name is read at the click, not followed edit by edit; if the field is gone, an
    // empty name is passed on.
    Action(e, panel, "JoinNamedRoomButton", "Join", {W::kBottom, {160, 70}, {300, 90}},
           [m, field] { m->JoinRoomNamed(field ? field->text() : std::string()); }, W::kAccent);
    Action(e, panel, "JoinBackButton", "Back", {W::kBottom, {-160, 70}, {300, 90}}, [m] { m->OpenPanel(0); });
    return panel;
}

// The strip along the top: back button and title on the left, the two counts on the right. The
// counts are 44 high and placed 44 apart, at -30 and -74, so they stack without overlapping. Both
// start empty and are kept in the manager's fields.
void Header(Engine& e, GameObject* canvas, LobbyManager& lobby) {
    Image* shade = W::Box(e, canvas, "HeaderShade", {W::kTop, {0, 0}, {1920, 140}}, Color(0, 0, 0, 0.35f));
    shade->raycastTarget = false;
    Text* title = W::Label(e, canvas, "LobbyTitle", "ONLINE ROOMS", {W::kTopLeft, {250, -25}, {700, 90}}, W::kTitleSize,
                           TextAnchor::MiddleLeft);
    title->color = W::kAccent;
    lobby.totalOnlinePlayers = W::Label(e, canvas, "TotalOnlinePlayers", "", {W::kTopRight, {-60, -30}, {600, 44}},
                                        W::kSmallSize, TextAnchor::MiddleRight);
    lobby.totalRooms = W::Label(e, canvas, "TotalRooms", "", {W::kTopRight, {-60, -74}, {600, 44}}, W::kSmallSize,
                                TextAnchor::MiddleRight);
    LobbyManager* m = &lobby;
    Action(e, canvas, "ReturnToMenuButton", "Back", {W::kTopLeft, {50, -30}, {170, 80}}, [m] { m->ReturnToMenu(); });
}

// A half-clear cover with a message and two ways on, retry or menu, both left to the manager. It
// is built switched off, and its text starts empty with bestFit on, since messages of different
// lengths share one 900 by 130 box.
void Notice(Engine& e, GameObject* canvas, LobbyManager& lobby) {
    GameObject* notice = W::Panel(e, canvas, "NoticePanel", Color(0, 0, 0, 0.55f));
    Rounded(e, notice, "NoticeBack", {W::kCentre, {0, 0}, {980, 420}}, Color(0.16f, 0.08f, 0.07f, 0.97f));
    W::Label(e, notice, "NoticeTitle", "Online play", {W::kCentre, {0, 130}, {900, 70}}, W::kTitleSize)->color = W::kAccent;
    lobby.noticeText = W::Label(e, notice, "NoticeText", "", {W::kCentre, {0, 20}, {900, 130}});
    lobby.noticeText->bestFit = true;
    LobbyManager* m = &lobby;
    Action(e, notice, "NoticeRetryButton", "Try again", {W::kCentre, {-170, -130}, {300, 90}}, [m] { m->RetryAfterNotice(); },
           W::kAccent);
    Action(e, notice, "NoticeMenuButton", "Menu", {W::kCentre, {170, -130}, {300, 90}}, [m] { m->DismissNotice(); });
    lobby.noticePanel = notice;
    notice->SetActive(false);
}

// Left active, unlike the browser and the notice, so this is the box that is up when the scene
// opens.
void Connecting(Engine& e, GameObject* canvas, LobbyManager& lobby) {
    GameObject* nick = W::Node(e, canvas, "NickPanel", {W::kCentre, {0, 0}, {800, 200}});
    Image* back = nick->AddComponent<Image>();
    back->sprite = PanelFace("LobbyNickFace", {800.f, 200.f});
    back->color = W::kPanelTint;
    W::Label(e, nick, "NickPanelText", "Connecting to the room server...", {W::kCentre, {0, 0}, {760, 80}});
    lobby.nickPanel = nick;
}

// The text and the VehicleInfoLabel that is given it sit on separate objects under the canvas.
void Status(Engine& e, GameObject* canvas) {
    Text* line = W::Label(e, canvas, "InfoLabel", "", {W::kTop, {0, -150}, {1400, 44}}, W::kSmallSize);
    line->color = kDim;
    e.CreateObject("VehicleInfoLabel", canvas)->AddComponent<VehicleInfoLabel>()->text = line;
}
// The lobby's words in the player's language, from the menu texts.
void Localize(Engine& e, Localization& words) {
    // Object names paired with phrase lines. They must match the names used in the builders above,
    // where a button's label goes by the button's name plus "Label". A name with no object, or an
    // object with no Text, is skipped silently, and a text outside this table keeps the words it
    // was built with.
    const std::pair<const char*, int> labels[] = {
        {"ReturnToMenuButtonLabel", MenuPhrases::Back},       {"CreateBackButtonLabel", MenuPhrases::Back},
        {"JoinBackButtonLabel", MenuPhrases::Back},           {"OpenCreatePanelButtonLabel", MenuPhrases::CreateRoom},
        {"CreateTitle", MenuPhrases::CreateRoom},             {"OpenJoinPanelButtonLabel", MenuPhrases::JoinRoom},
        {"JoinTitle", MenuPhrases::JoinRoom},                 {"NickPanelText", MenuPhrases::Connecting}};
    // The search has to take in inactive objects, as the browser and its panels are already
    // switched off by now.
    for (const auto& [name, line] : labels)
        if (GameObject* g = e.FindIncludingInactive(name))
            if (auto* t = g->GetComponent<Text>()) words.words.push_back({t, line});
}
}  // namespace

void BuildLobbyScene(Engine& e) {
    // Registered first, because LoadTemplate below asks for the same name.
    Resources::Of(e).RegisterTemplate(kRoomRowTemplate, RoomRow);
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = kBackdropTop;
    GameObject* canvas = e.CreateObject("Canvas");
    RectTransform::Of(*canvas).Stretch();
    canvas->AddComponent<Canvas>();
    // The backdrop is the canvas's first child and the fade its last, which keeps the picture
    // behind the widgets and the cover in front.
    Image* backdrop = W::Box(e, canvas, "Backdrop", {W::kCentre, {0, 0}, {1920, 1080}}, Color(1, 1, 1, 1));
    backdrop->sprite = Backdrop();
    backdrop->raycastTarget = false;

    GameObject* managerObj = e.CreateObject("LobbyManager");
    auto* lobby = managerObj->AddComponent<LobbyManager>();
    lobby->gameplaySceneName = scenes::kFreeRoamOnline;
    // Set before CreatePanel runs, as PlayersCap puts it into its text straight away.
    lobby->roomMaxPlayers = kDefaultMaxPlayers;
    lobby->roomTemplate = Resources::Of(e).LoadTemplate(kRoomRowTemplate);
    Engine* engine = &e;
    // Gives the manager a way to connect without its knowing where the server is; false means
    // connecting could not even start.
    lobby->connectToServer = [engine](IRoomClient& client) { return LobbyServer::Connect(*engine, client); };
    auto* sound = managerObj->AddComponent<InRaceMenuSound>();
    sound->Source = managerObj->AddComponent<AudioSource>();
    sound->Clips = MenuSounds::MenuClips();
    lobby->menuSound = sound;
    lobby->localization = managerObj->AddComponent<Localization>();

    Header(e, canvas, *lobby);
    GameObject* browser = W::Panel(e, canvas, "BrowseRoomsPanel");
    lobby->browseRoomsPanel = browser;
    // A panel's place here is the number given to OpenPanel: 0 lists, 1 creates, 2 joins.
    // Reordering the list means changing those calls too.
    lobby->browseRoomsPanels = {ListPanel(e, browser, *lobby), CreatePanel(e, browser, *lobby), JoinPanel(e, browser, *lobby)};
    // Both the panels and the browser around them start off, so a panel shows only when it and the
    // browser are switched on.
    for (auto& p : lobby->browseRoomsPanels) p->SetActive(false);
    browser->SetActive(false);
    Connecting(e, canvas, *lobby);
    Status(e, canvas);
    Notice(e, canvas, *lobby);
    // Opaque black and, at 4000 by 4000, well beyond the 1920 by 1080 backdrop, so the scene
    // starts covered; the manager holds the image.
    Image* fade = W::Box(e, canvas, "Fade", {W::kCentre, {0, 0}, {4000, 4000}}, Color(0, 0, 0, 1));
    lobby->Fade = fade;
    Localize(e, *lobby->localization);
}

}  // namespace smk
