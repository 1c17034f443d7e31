/*
 * Makes the mystery box's share of the menu through three separate calls: one turns the contents
 * table into entries the manager can draw from, one places the animated box with its effects in
 * the 3D scene, and one lays out the screen with its prompt. The calls keep no state between them
 * and store their results in MainMenuManager. The screen also restyles a button of the main panel,
 * so that panel has to exist before it. Previews are kept as templates, so their objects appear
 * when a template is instantiated and not while the table is read.
 */
#include "content/MysteryBoxPanel.h"

#include <array>
#include <memory>
#include <utility>

#include "appearance/CarIcons.h"
#include "content/BreakableArt.h"
#include "engine/core/Engine.h"
#include "engine/math/NumberFormat.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuWidgets.h"
#include "menu/MisteryBoxLook.h"
#include "menu/MisteryBoxTable.h"
#include "settings/Localization.h"
#include "settings/MenuPhrases.h"

namespace smk::MysteryBoxPanel {

namespace {
namespace W = MenuWidgets;
namespace Line = MenuPhrases;
namespace art = breakable_art;

constexpr const char* kBoxTexture = "Textures/MysteryBox";
constexpr Color kBoxGlow{0.35f, 0.2f, 0.02f, 1.0f};
constexpr Color kBoxColour{0.95f, 0.7f, 0.15f, 1.0f};
constexpr Color kCard{0.07f, 0.08f, 0.11f, 0.9f};
constexpr Color kDescriptionStrip{0.0f, 0.0f, 0.0f, 0.35f};
constexpr float kOpeningSeconds = 5.0f;
constexpr float kIdleSeconds = 2.4f;
constexpr const char* kMenuVehicles = "MenuVehicles/";
constexpr float kCoinScale = 1.8f;

// Two states on layer 0: idle repeats every 2.4 seconds, opening runs once for 5. The names come
// from MainMenuManager's constants, so the manager can ask for a state by the same name. No
// transitions are added here, so a change of state has to be requested from outside.
std::shared_ptr<AnimatorController> BoxController() {
    auto c = std::make_shared<AnimatorController>("MisteryBox");
    c->AddState(0, {MainMenuManager::kMisteryBoxIdleState, kIdleSeconds, true});
    c->AddState(0, {MainMenuManager::kOpeningMisteryBoxState, kOpeningSeconds, false});
    c->SetDefaultState(0, MainMenuManager::kMisteryBoxIdleState);
    return c;
}

// The box: a cube with the question-mark picture on every face, glowing a little.
GameObject* BoxModel(Engine& e, GameObject* container, float size) {
    // A child of its own below the container, so the box can be moved or hidden without touching
    // the effects and the content point beside it.
    GameObject* holder = e.CreateObject("MisteryBoxModel", container);
    auto material = std::make_shared<Material>(StandardShaders::Of(e).standard, "MisteryBox");
    material->SetColor("_Color", Color::white);
    if (auto picture = Resources::Of(e).LoadTexture(kBoxTexture)) {
        material->SetTexture("_MainTex", picture);
        // The picture also serves as the emission map, so the glow follows its bright parts
        // instead of lying evenly over the cube.
        material->SetTexture("_EmissionMap", picture);
        material->SetColor("_EmissionColor", kBoxGlow);
    } else {
        // Without the picture the white set above would leave a blank cube, so it is replaced by a
        // golden tint and no glow is added.
        material->SetColor("_Color", kBoxColour);
    }
    holder->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Box({size, size, size})));
    holder->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return holder;
}

// What a drawn content shows: a holder (which the box's look scales as it grows) with the coins
// or a model of the car under it.
std::shared_ptr<Template> CoinsPreview() {
    return std::make_shared<Template>("MisteryBoxCoins", [](Engine& e, GameObject* parent) {
        GameObject* holder = e.CreateObject("MisteryBoxContentPreview", parent);
        // A tall stack with two shorter ones beside it.
        const std::array<std::pair<Vector3, float>, 3> stacks{{{{0.0f, 0.0f, 0.0f}, kCoinStackHeight},
                                                                {{0.55f, 0.0f, 0.15f}, kCoinStackHeight * 0.6f},
                                                                {{-0.45f, 0.0f, 0.3f}, kCoinStackHeight * 0.4f}}};
        for (const auto& [at, height] : stacks) {
            GameObject* stack = e.CreateObject("Coins", holder);
            // Place and scale are set on the stack and not on the holder, so the 1.8 enlarges the
            // coins but not the gaps between stacks, and the holder's own scale stays free for the
            // growing effect.
            stack->transform().SetLocalPosition(at);
            stack->transform().SetLocalScale(Vector3::one * kCoinScale);
            art::AddCoinStack(e, stack, height);
        }
        return holder;
    });
}
// Captures the name by value because the template outlives this call. The car model is looked up
// at instantiation; if it cannot be loaded, the caller still gets a holder, just an empty one.
std::shared_ptr<Template> CarPreview(const std::string& carName) {
    return std::make_shared<Template>("MisteryBoxCar_" + carName, [carName](Engine& e, GameObject* parent) {
        GameObject* holder = e.CreateObject("MisteryBoxContentPreview", parent);
        if (auto car = Resources::Of(e).LoadTemplate(kMenuVehicles + carName)) {
            // The scale goes on the model below the holder, so the growing effect on the holder
            // multiplies it instead of overwriting it.
            if (GameObject* model = car->Instantiate(e, holder)) model->transform().SetLocalScale(Vector3::one * kPreviewCarScale);
        }
        return holder;
    });
}

// Queues the label with its phrase number, leaving the words to Localization, and hands the label
// back for chaining.
Text* Say(Localization& words, Text* t, int line) {
    words.words.push_back({t, line});
    return t;
}

Button* LocalButton(Engine& e, Localization& words, GameObject* parent, const std::string& name, int line,
                    const W::Spot& spot, std::function<void()> onClick) {
    Button* b = W::MakeButton(e, parent, name, {}, spot, std::move(onClick));
    Say(words, W::LabelOf(*b), line);
    return b;
}

// The callback may run long after this build, so it holds a Ref and checks it at each click; with
// the manager gone, the click does nothing.
std::function<void()> Call(MainMenuManager& menu, void (MainMenuManager::*fn)()) {
    return [m = Ref<MainMenuManager>(&menu), fn] {
        if (MainMenuManager* p = m.Get()) (p->*fn)();
    };
}

// Title, hint, coins and back button share one parent, so the manager can hide them in one go
// through MisteryBoxTopUI. The open button and the prompt are siblings of that parent and are not
// affected by it.
void TopBar(Engine& e, MainMenuManager& m, Localization& words, GameObject* panel) {
    GameObject* top = W::Panel(e, panel, "MisteryBoxTopUI");
    m.MisteryBoxTopUI = top;
    Say(words, W::Label(e, top, "MisteryBoxPanelTitle", {}, {W::kTop, {0, -90}, {1200, 90}}, W::kTitleSize),
        Line::MysteryBox);
    Say(words, W::Label(e, top, "MisteryBoxPanelHint", {}, {W::kTop, {0, -170}, {1200, 60}}), Line::OpenABox);
    m.MisteryBoxCurrencyText = W::Label(e, top, "MisteryBoxCurrencyText", {}, {W::kTopRight, {-40, -40}, {520, 70}},
                                        W::kTitleSize, TextAnchor::MiddleRight);
    Say(words, W::Label(e, top, "MisteryBoxCoinsLabel", {}, {W::kTopRight, {-40, -112}, {520, 40}}, W::kSmallSize,
                        TextAnchor::MiddleRight),
        Line::Coins);
    LocalButton(e, words, top, "MisteryBoxPanelBackButton", Line::Back, {W::kBottomLeft, {40, 40}, {340, 72}},
                Call(m, &MainMenuManager::OpenMainPanel));
}

void OpenButton(Engine& e, MainMenuManager& m, Localization& words, GameObject* panel) {
    Button* open = LocalButton(e, words, panel, "OpenMisteryBoxButton", Line::Open, {W::kBottom, {0, 60}, {420, 96}},
                               Call(m, &MainMenuManager::OpenMisteryBox));
    Image* face = open->gameObject().GetComponent<Image>();
    face->sprite = art::ButtonFace();
    // White leaves the sprite's own colours unchanged; the tint given by MakeButton would
    // otherwise be multiplied into them.
    face->color = Color::white;
    Text* label = W::LabelOf(*open);
    label->color = Color(0.2f, 0.1f, 0.0f, 1.0f);
    label->fontSize = W::kTitleSize - 8;
    // The object and its image are stored separately, so the button can be switched off as a whole
    // or just have its look changed.
    m.OpenMisteryBoxButton = &open->gameObject();
    m.OpenMisteryBoxButtonImage = face;
}

// The card shown for a drawn content. From the top of its 520 height, the icon takes 30 to 266,
// the description strip 290 to 380 and the accept button 402 to 490, so a taller icon has to push
// the others down.
void Prompt(Engine& e, MainMenuManager& m, Localization& words, GameObject* panel) {
    Image* card = W::Box(e, panel, "MisteryBoxPromptPanel", {W::kBottomRight, {-60, 60}, {560, 520}}, kCard);
    GameObject* prompt = &card->gameObject();
    m.MisteryBoxPromptPanel = prompt;
    Image* icon = W::Box(e, prompt, "MisteryBoxPromptPanelIcon", {W::kTop, {0, -30}, {420, 236}}, Color::white);
    // The 420 by 236 frame is wide, so a picture of another shape, such as the coin icon, is
    // fitted inside it instead of being stretched.
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    m.MisteryBoxPromptPanelIcon = icon;
    Image* strip =
        W::Box(e, prompt, "MisteryBoxPromptDescriptionPanel", {W::kTop, {0, -290}, {500, 90}}, kDescriptionStrip);
    m.MisteryBoxPromptDescriptionPanel = &strip->gameObject();
    Text* text = W::Label(e, &strip->gameObject(), "MisteryBoxDescriptionTextPromptPanel", {}, {W::kCentre, {}, {480, 80}},
                          W::kTitleSize - 8);
    text->color = art::kGold;
    m.MisteryBoxDescriptionTextPromptPanel = text;
    Button* accept = LocalButton(e, words, prompt, "MisteryBoxAcceptButton", Line::Accept,
                                 {W::kBottom, {0, 30}, {420, 88}}, Call(m, &MainMenuManager::AcceptMisteryBoxContent));
    accept->gameObject().GetComponent<Image>()->color = W::kAccent;
    // Starts hidden, as there is nothing to accept until a box has been opened.
    prompt->SetActive(false);
}

// Turns one table row into an entry. Cars get their own preview and picture, found by name; any
// other type counts as money and shares the given coin template and icon. Money of 100 is
// described as "+100$". Probability is copied as it stands, with no scaling to a total.
MisteryBoxContent ContentOf(Engine& e, const MisteryBoxRow& row, const std::shared_ptr<Template>& coins,
                            const std::shared_ptr<Texture>& coinIcon) {
    MisteryBoxContent c;
    c.ContentType = row.ContentType;
    c.ContentMoney = row.ContentMoney;
    c.ContentCarName = row.ContentCarName;
    c.Probability = row.Probability;
    if (row.ContentType == MisteryBoxContentType::Car) {
        c.ContentModel = CarPreview(row.ContentCarName);
        c.Icon = Resources::Of(e).LoadTexture(CarIcons::kFolder + row.ContentCarName);
        c.Description = row.ContentCarName;
    } else {
        c.ContentModel = coins;
        c.Icon = coinIcon;
        c.Description = "+" + FormatN0(static_cast<long long>(row.ContentMoney)) + "$";
    }
    return c;
}
}  // namespace

// The container's origin is the middle of the box, so half the size below it is the box's base.
// With size 0.9 at height 0.45, the sparkle and the content point lie at 0.45 - 0.45 = 0.
void BuildStand(Engine& e, MainMenuManager& m, const Vector3& place, float size) {
    GameObject* container = e.CreateObject("MisteryBoxContainer");
    container->transform().SetPosition(place);
    GameObject* model = BoxModel(e, container, size);
    auto* animator = container->AddComponent<Animator>(BoxController());
    auto* look = container->AddComponent<MisteryBoxLook>();
    look->animator = animator;
    look->box = model;
    art::BurstLook sparkle{art::kGold, 0.3f, 0.9f, 0.03f, 0.07f, 1.2f, 2.0f, -0.05f, 14.0f, 1.0f, 80.0f, true, true};
    auto puff = art::SoftPuff();
    m.misteryBoxEffect = art::Burst(e, container, "misteryBoxEffect", {0.0f, -size * 0.5f, 0.0f}, sparkle, puff);
    art::BurstLook pop{Color(1.0f, 0.85f, 0.4f, 1.0f), 2.5f, 5.5f, 0.05f, 0.12f, 0.5f, 1.0f, 0.6f, 500.0f, 0.12f, 75.0f,
                       false, true};
    // The opening burst starts from the middle of the box and belongs to the look component, while
    // the sparkle above is handed to the manager. Both use the same puff texture.
    look->burst = art::Burst(e, container, "MisteryBoxBurst", Vector3::zero, pop, puff);
    GameObject* point = e.CreateObject("MisteryBoxContentInstancePoint", container);
    point->transform().SetLocalPosition({0.0f, -size * 0.5f, 0.0f});
    m.MisteryBoxContainer = container;
    m.MisteryBoxAnimator = animator;
    m.MisteryBoxContentInstancePoint = point;
}

// Returns the panel still active; the caller hides it with the others. The main button is changed
// just when it exists and the texture loads, otherwise its question mark stays.
GameObject* BuildPanel(Engine& e, MainMenuManager& m, Localization& words, GameObject* canvas) {
    // The main panel's box button shows the box's own picture instead of a bare question mark.
    if (Image* icon = m.MisteryBoxMainIcon.Get()) {
        if (auto picture = Resources::Of(e).LoadTexture(kBoxTexture)) {
            icon->sprite = picture;
            // Finds the mark by name, relying on the label being called after its button with
            // "Label" added, here "MisteryBoxMainIconLabel". Renaming either one would leave the
            // mark lying over the picture.
            if (GameObject* mark = e.FindIncludingInactive(icon->gameObject().name() + "Label")) mark->SetActive(false);
        }
    }
    GameObject* panel = W::Panel(e, canvas, "MisteryBoxPanel");
    m.MisteryBoxPanel = panel;
    TopBar(e, m, words, panel);
    OpenButton(e, m, words, panel);
    Prompt(e, m, words, panel);
    return panel;
}

// Replaces the manager's contents from the JSON table and tells whether it worked. On failure the
// entries already there are left untouched.
bool LoadContents(Engine& e, MainMenuManager& m) {
    auto text = Resources::Of(e).LoadText(MisteryBoxTable::kResourcePath);
    std::vector<MisteryBoxRow> rows;
    std::string error;
    // The parser is not called when the file is missing, so error is still empty then; the message
    // below says "no file" in that case and gives the parser's reason otherwise.
    if (!text || !MisteryBoxTable::FromJson(text->text, rows, error)) {
        e.log().Error(std::string("The mystery box contents could not be read: ") + (text ? error : "no file"));
        return false;
    }
    // Made once and shared by every money row, since those previews look the same whatever the
    // amount.
    auto coins = CoinsPreview();
    auto coinIcon = art::CoinIcon();
    // Cleared after the table has been read successfully, so a second load does not double the
    // entries. They keep the order of the rows.
    m.MisteryBoxContents.clear();
    for (const MisteryBoxRow& row : rows) m.MisteryBoxContents.push_back(ContentOf(e, row, coins, coinIcon));
    return true;
}

}  // namespace smk::MysteryBoxPanel
