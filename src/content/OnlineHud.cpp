/*
 * Builds the room's interface for the drive and wires it to the managers that run it. AddOnlineHud
 * makes the world label canvas, then the chat and emoji objects with their network views, then a
 * canvas of its own, on which ChatPanel, EmojiPanel and DropNotice lay out their widgets. Each of
 * these fills its manager's fields and gives the buttons callbacks that hold the manager's
 * address, so the managers have to exist before the panels and outlive the buttons. The chat and
 * emoji panels start closed.
 */
#include "content/OnlineHud.h"

#include "content/EmojiArt.h"
#include "content/HudArt.h"
#include "core/GameplaySceneManager.h"
#include "core/InRaceMenuSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/CanvasGroup.h"
#include "hud/ButtonToggleObjects.h"
#include "hud/FadeWithScreen.h"
#include "hud/WorldLabelOverlay.h"
#include "menu/MenuSounds.h"
#include "menu/MenuWidgets.h"
#include "multiplayer/ChatLine.h"
#include "multiplayer/ChatManager.h"
#include "multiplayer/EmojiManager.h"
#include "multiplayer/RoomDropWatch.h"

namespace smk {

namespace {
namespace W = MenuWidgets;
constexpr Vector2 kChatSize{520.f, 430.f};
// Over the drive's HUD (10) and its fade; the online panels are closed while a fade runs.
constexpr int kOnlineCanvasOrder = 12;
constexpr float kLineWidth = 480.f;
constexpr float kLineHeight = 64.f;
constexpr Color kGlass{0.05f, 0.06f, 0.09f, 0.78f};
constexpr Color kMineTint{1.0f, 0.42f, 0.1f, 0.32f};
constexpr Color kOtherTint{1.f, 1.f, 1.f, 0.08f};

// White all over and without an edge, so that each image's own colour decides how the face looks:
// glass for panels, a tint for chat lines.
std::shared_ptr<Texture> Face() { return HudArt::Panel("OnlinePanelFace", 128, 128, 20.f, Color::white, Color::white, 0.f); }

std::vector<Color> SenderColours() {
    return {{1.f, 1.f, 1.f, 1.f},      {1.f, 0.55f, 0.2f, 1.f},  {0.35f, 0.8f, 1.f, 1.f},   {0.55f, 1.f, 0.4f, 1.f},
            {1.f, 0.4f, 0.7f, 1.f},    {1.f, 0.9f, 0.3f, 1.f},   {0.7f, 0.55f, 1.f, 1.f},   {0.3f, 1.f, 0.85f, 1.f},
            {1.f, 0.35f, 0.35f, 1.f},  {0.8f, 0.8f, 0.6f, 1.f},  {0.6f, 0.65f, 0.7f, 1.f}};
}

// One chat line: the sender and the time over the words; own lines lean right in the accent.
std::shared_ptr<Template> LineTemplate(bool mine) {
    // The builder runs when a line is made, after this function has returned, so `mine` is
    // captured by value.
    return std::make_shared<Template>(mine ? "MineChatLine" : "OtherChatLine", [mine](Engine& e, GameObject* parent) {
        GameObject* row = e.CreateObject(mine ? "MineChatLine" : "OtherChatLine", parent);
        RectTransform::Of(*row).Place({0.5f, 1.f}, {0.5f, 1.f}, {0, 0}, {kLineWidth, kLineHeight});
        Image* back = row->AddComponent<Image>();
        back->sprite = Face();
        back->color = mine ? kMineTint : kOtherTint;
        back->raycastTarget = false;
        auto* line = row->AddComponent<ChatLine>();
        line->senderColors = SenderColours();
        const TextAnchor side = mine ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        line->senderText = W::Label(e, row, "senderText", "", {{0.f, 1.f}, {14.f, -4.f}, {380.f, 26.f}}, 20,
                                    TextAnchor::MiddleLeft);
        line->timeText = W::Label(e, row, "timeText", "", {{1.f, 1.f}, {-14.f, -4.f}, {100.f, 26.f}}, 18,
                                  TextAnchor::MiddleRight);
        line->timeText->color = Color(1, 1, 1, 0.55f);
        line->chatLineText = W::Label(e, row, "chatLineText", "", {{0.5f, 0.f}, {0.f, 4.f}, {kLineWidth - 28.f, 34.f}},
                                      26, side);
        return row;
    });
}

// A menu button reskinned with the shared face in glass; one that comes without an Image keeps its
// look.
Button* Round(Engine& e, GameObject* parent, const char* name, const char* label, const W::Spot& spot,
              std::function<void()> click) {
    Button* b = W::MakeButton(e, parent, name, label, spot, std::move(click));
    if (auto* img = b->gameObject().GetComponent<Image>()) {
        img->sprite = Face();
        img->color = kGlass;
    }
    return b;
}

void ChatPanel(Engine& e, GameObject* canvas, ChatManager& chat) {
    ChatManager* c = &chat;
    Round(e, canvas, "ChatButton", "Chat", {W::kTopLeft, {64.f, -420.f}, {180.f, 76.f}}, [c] { c->ToggleChat(); });
    // The badge hangs under the button just made, which is looked up by name, so the name here,
    // the one given to Round and the one AddOnlineHud looks up must stay the same.
    Image* badge = W::Box(e, e.Find("ChatButton"), "unreadMessageObj", {W::kTopRight, {-4.f, -4.f}, {40.f, 40.f}},
                          Color(0.9f, 0.15f, 0.1f, 1.f));
    badge->sprite = HudArt::Panel("UnreadDisc", 64, 64, 32.f, Color::white, Color::white, 0.f);
    badge->raycastTarget = false;
    chat.unreadMessageObj = &badge->gameObject();
    chat.unreadMessageText = W::Label(e, &badge->gameObject(), "unreadMessageText", "0", {W::kCentre, {0, 0}, {40, 40}}, 20);
    badge->gameObject().SetActive(false);

    GameObject* panel = W::Node(e, canvas, "chatPanel", {W::kTopLeft, {290.f, -330.f}, kChatSize});
    Image* back = panel->AddComponent<Image>();
    back->sprite = Face();
    back->color = kGlass;
    chat.chatPanel = panel;
    // The viewport is 430 - 100 = 330 high; the 100 left over holds the gap of 10 above it and the
    // input row, 64 high, below. The mask cuts off lines that scroll out of it.
    GameObject* view = W::Node(e, panel, "chatViewport", {W::kTop, {0, -10.f}, {kChatSize.x - 20.f, kChatSize.y - 100.f}});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = e.CreateObject("chatLinesContainer", view);
    // Hung from the top edge with no height yet. Its width of 500, less the layout's side padding
    // of 10 and 10, is the 480 of kLineWidth, so those numbers must change together.
    RectTransform::Of(*content).Place({0.5f, 1.f}, {0.5f, 1.f}, {0, 0}, {kChatSize.x - 20.f, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6.f;
    layout->padding = {10, 10, 8, 8};
    scroll->viewport = &RectTransform::Of(*view);
    scroll->content = &RectTransform::Of(*content);
    chat.chatScrollRect = scroll;
    chat.chatLinesContainer = content;
    chat.otherChatLine = LineTemplate(false);
    chat.mineChatLiner = LineTemplate(true);
    InputField* input = W::Field(e, panel, "chatInput", {W::kBottom, {-66.f, 18.f}, {350.f, 64.f}}, "Say something...");
    input->characterLimit = 120;
    // SendChatLine is given no text, so the manager must already hold it: each change passes the
    // words on, and the end of editing passes them once more.
    input->onValueChanged.Subscribe([c](const std::string& t) { c->SetChatMessage(t); });
    input->onEndEdit.Subscribe([c](const std::string& t) { c->SetChatMessage(t); });
    chat.chatInput = input;
    Button* send = W::MakeButton(e, panel, "SendChatButton", "Send", {W::kBottom, {186.f, 18.f}, {120.f, 64.f}},
                                 [c] { c->SendChatLine(); });
    send->gameObject().GetComponent<Image>()->color = W::kAccent;
    panel->SetActive(false);
}

void EmojiPanel(Engine& e, GameObject* canvas, EmojiManager& emoji) {
    EmojiManager* m = &emoji;
    Button* button = Round(e, canvas, "EmojiButton", "", {W::kTopLeft, {64.f, -520.f}, {180.f, 76.f}},
                           [m] { m->SwitchEmojiElements(); });
    Image* face = W::Box(e, &button->gameObject(), "EmojiButtonFace", {W::kCentre, {0, 0}, {56.f, 56.f}}, Color::white);
    face->sprite = EmojiArt::Picture("Smile");
    face->raycastTarget = false;
    emoji.emojiButtonImage = face;
    Text* off = W::Label(e, &button->gameObject(), "noInternetObj", "OFFLINE", {W::kBottom, {0, 2.f}, {180.f, 22.f}}, 16);
    off->color = Color(1.f, 0.4f, 0.3f, 1.f);
    emoji.noInternetObj = &off->gameObject();
    // Sized for six emoji: the last starts at 16 + 92 * 5 = 476 and is 72 wide, so it ends at 548
    // and leaves the same 16 before the edge at 564. The loop places as many as Names gives, but
    // this width doesn't follow, so a seventh needs a wider row.
    GameObject* row = W::Node(e, canvas, "EmojiPanel", {W::kTopLeft, {290.f, -514.f}, {6 * 92.f + 12.f, 88.f}});
    Image* back = row->AddComponent<Image>();
    back->sprite = Face();
    back->color = kGlass;
    const auto& names = EmojiArt::Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Copied for the click callback, which runs after the loop's variables are gone.
        const std::string name = names[i];
        GameObject* b = W::Node(e, row, "Emoji" + name + "Button", {{0.f, 0.5f}, {16.f + 92.f * static_cast<float>(i), 0}, {72.f, 72.f}});
        Image* pic = b->AddComponent<Image>();
        pic->sprite = EmojiArt::Picture(name);
        auto* click = b->AddComponent<Button>();
        click->targetGraphic = pic;
        // A pick hands the name to the manager and then makes the same call as the emoji button,
        // so the row that was open for the click is switched shut.
        click->onClick.Subscribe([m, name] {
            m->InstantiateEmoji(name);
            m->SwitchEmojiElements();
        });
    }
    // The toggle sits on the button and not on the row it lists, so hiding the row doesn't switch
    // off the toggle with it.
    auto* toggle = button->gameObject().AddComponent<ButtonToggleObjects>();
    toggle->objects.emplace_back(row);
    emoji.switchEmojiElements = toggle;
    row->SetActive(false);
}

void DropNotice(Engine& e, GameObject* canvas, RoomDropWatch& watch) {
    GameObject* notice = W::Panel(e, canvas, "RoomDropNotice", Color(0, 0, 0, 0.5f));
    Image* back = W::Box(e, notice, "RoomDropBack", {W::kCentre, {0, 0}, {900.f, 360.f}}, Color(0.16f, 0.08f, 0.07f, 0.96f));
    back->sprite = Face();
    watch.noticeText = W::Label(e, notice, "RoomDropText", "", {W::kCentre, {0, 50.f}, {820.f, 120.f}});
    RoomDropWatch* w = &watch;
    Button* menu = W::MakeButton(e, notice, "RoomDropMenuButton", "Back to menu", {W::kCentre, {0, -100.f}, {360.f, 90.f}},
                                 [w] { w->BackToMenu(); });
    menu->gameObject().GetComponent<Image>()->color = W::kAccent;
    watch.noticePanel = notice;
}
}  // namespace

void AddOnlineHud(Engine& e, GameObject* canvas, Image* fade) {
    EmojiArt::Register(e);
    GameObject* labels = e.CreateObject("WorldLabelCanvas");
    RectTransform::Of(*labels).Stretch();
    auto* lc = labels->AddComponent<Canvas>();
    lc->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // Under the drive's HUD at 10 and the online canvas at 12, so tags and emoji over the cars
    // don't cover the controls.
    lc->sortingOrder = 5;
    labels->AddComponent<WorldLabelOverlay>();

    GameObject* room = e.CreateObject("RoomChat");
    auto* sound = room->AddComponent<InRaceMenuSound>();
    sound->Source = room->AddComponent<AudioSource>();
    sound->Clips = MenuSounds::MenuClips();
    auto* chatView = room->AddComponent<NetworkView>();
    chatView->viewId = kChatViewId;
    auto* chat = room->AddComponent<ChatManager>();
    chat->view = chatView;
    GameObject* emojiObj = e.CreateObject("RoomEmoji");
    // A second object with a view of its own: ids 11 and 12 differ so that chat and emoji can be
    // told apart.
    auto* emojiView = emojiObj->AddComponent<NetworkView>();
    emojiView->viewId = kEmojiViewId;
    auto* emoji = emojiObj->AddComponent<EmojiManager>();
    emoji->view = emojiView;
    emoji->raceMenuSound = sound;
    // Above the dashboard's dials, which the open panels would otherwise sit under.
    GameObject* top = e.CreateObject("OnlineCanvas");
    RectTransform::Of(*top).Stretch();
    top->AddComponent<Canvas>()->sortingOrder = kOnlineCanvasOrder;
    auto* follow = top->AddComponent<FadeWithScreen>();
    follow->group = top->AddComponent<CanvasGroup>();
    follow->fade = fade;
    // From here on `canvas` means the online canvas: the three parts below hang under it and not
    // under the canvas passed in, so they share its order and its fade.
    canvas = top;
    ChatPanel(e, canvas, *chat);
    // Must follow ChatPanel, which creates the button of this name.
    chat->chatButton = e.Find("ChatButton");
    EmojiPanel(e, canvas, *emoji);
    // The watch is a component of the canvas and not of the notice, so it doesn't depend on the
    // notice being active.
    DropNotice(e, canvas, *canvas->AddComponent<RoomDropWatch>());
}

}  // namespace smk
