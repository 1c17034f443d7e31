// A car's livery: its 28 saved keys with the stock livery behind every absent one, what the paint
// rules write into which material, the neon against the blob shadow, and the drive's loader that
// styles a car over five frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/CarLiveryKeys.h"
#include "appearance/CarLiveryPaint.h"
#include "core/SavedStateKeys.h"
#include "engine/render/RenderSettings.h"
#include "livery_scene.h"

namespace smk {
namespace {

using livery_test::LiveryCar;
using livery_test::Scene;
using livery_test::StockKestrel;

// Compares one colour channel by channel with float tolerance. The checks are EXPECTs, so a wrong
// colour reports each channel that differs, and `what` tells which colour of the livery it was.
void ExpectColour(const Color& got, const Color& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

// A livery in which no two colour channels that get saved share a value, so a key or a call
// parameter that lands in the wrong place shows up as a mismatch. The glass alone has an alpha
// other than 1, because no other alpha survives a save.
CarBodyColor Edited() {
    CarBodyColor l;
    l.carBodyColor = {0.1f, 0.2f, 0.3f, 1.0f};
    l.specularColor = {0.4f, 0.5f, 0.6f, 1.0f};
    l.reflectionColor = {0.7f, 0.8f, 0.9f, 1.0f};
    l.opaqueLevel = 5;
    l.metallicGlossLevel = 0.75f;
    l.flakeLevel = 2;
    l.rimColor = {0.11f, 0.12f, 0.13f, 1.0f};
    l.glassColor = {0.21f, 0.22f, 0.23f, 0.35f};
    l.smokeColor = {0.31f, 0.32f, 0.33f, 1.0f};
    l.nosColor = {0.41f, 0.42f, 0.43f, 1.0f};
    l.neonColor = {0.51f, 0.52f, 0.53f, 1.0f};
    return l;
}

// Levels are compared exactly as whole numbers, while the gloss and the colours allow float
// rounding. A field added to the livery needs a line here, or the round-trip tests will not notice
// its loss.
void ExpectSame(const CarBodyColor& got, const CarBodyColor& want) {
    ExpectColour(got.carBodyColor, want.carBodyColor, "body");
    ExpectColour(got.specularColor, want.specularColor, "specular");
    ExpectColour(got.reflectionColor, want.reflectionColor, "reflection");
    EXPECT_EQ(got.opaqueLevel, want.opaqueLevel);
    EXPECT_FLOAT_EQ(got.metallicGlossLevel, want.metallicGlossLevel);
    EXPECT_EQ(got.flakeLevel, want.flakeLevel);
    ExpectColour(got.rimColor, want.rimColor, "rim");
    ExpectColour(got.glassColor, want.glassColor, "glass");
    ExpectColour(got.smokeColor, want.smokeColor, "smoke");
    ExpectColour(got.nosColor, want.nosColor, "nos");
    ExpectColour(got.neonColor, want.neonColor, "neon");
}

// ---- the saved keys ----

TEST(CarLiveryKeys, NothingSavedReadsAsTheStockLiveryGlassAlphaIncludedAndOtherAlphasOne) {
    MemorySavedStore store;
    CarBodyColor stock = StockKestrel();
    stock.carBodyColor.a = 0.25f;  // a stock colour with a stray alpha still loads opaque
    stock.neonColor.a = 0.0f;
    const CarBodyColor got = CarLiveryKeys::Load(store, "Kestrel", stock);
    // The expectation is a fresh stock livery and not the altered one above, so the body and the
    // neon have to come back with the alpha of an untouched stock.
    CarBodyColor want = StockKestrel();
    ExpectSame(got, want);
    EXPECT_FLOAT_EQ(got.glassColor.a, 0.6f);
}

TEST(CarLiveryKeys, AnAbsentKeyFallsBackToItsOwnStockChannel) {
    MemorySavedStore store;
    // One channel of one colour is saved. Fallback works per key and not per colour: blue becomes
    // 0.9 while the glass keeps its stock red, green and alpha.
    store.SetFloat("Kestrel_glassB", 0.9f);
    store.SetInt("Kestrel_FlakeLevel", 4);
    store.SetFloat("Ronin_BodyR", 0.0f);  // another car's key is not this car's
    const CarBodyColor got = CarLiveryKeys::Load(store, "Kestrel", StockKestrel());
    CarBodyColor want = StockKestrel();
    want.glassColor.b = 0.9f;
    want.flakeLevel = 4;
    ExpectSame(got, want);
}

TEST(CarLiveryKeys, ASaveWritesAll28KeysTheLevelsAsWholeNumbersAndReadsBackTheSame) {
    MemorySavedStore store;
    ASSERT_TRUE(CarLiveryKeys::Save(store, "Kestrel", Edited()));
    const auto& suffixes = CarLiveryKeys::Suffixes();
    // Eight colours of three channels make 24, the glass alpha is the 25th, and the opacity, gloss
    // and flake levels bring it to 28. The ASSERT stops the test before the loop below indexes a
    // list of another length.
    ASSERT_EQ(suffixes.size(), 28u);
    for (size_t i = 0; i < suffixes.size(); ++i)
        EXPECT_EQ(suffixes[i], SavedStateKeys::kLiverySuffixes[i]) << "written in the saved state's order";
    for (std::string_view s : suffixes) EXPECT_TRUE(store.HasKey("Kestrel" + std::string(s))) << s;
    // The -1 given as default is a value Edited() never holds, so a missing key cannot pass for a
    // saved one.
    EXPECT_EQ(store.GetInt("Kestrel_opaqueLevel", -1), 5);
    EXPECT_EQ(store.GetInt("Kestrel_FlakeLevel", -1), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("Kestrel_metallicGlossyReflection", -1.0f), 0.75f);
    EXPECT_FLOAT_EQ(store.GetFloat("Kestrel_glassA", -1.0f), 0.35f);
    EXPECT_FALSE(store.HasKey("Kestrel_BodyA")) << "only the glass keeps an alpha";
    // The stock handed to Load is a default livery and not Edited(), so the edited values can come
    // back only through the keys in the store.
    ExpectSame(CarLiveryKeys::Load(store, "Kestrel", CarBodyColor{}), Edited());
}

// ---- the paint rules ----

TEST(CarLiveryPaint, TheShininessTableAndTheOpacityOfTheMenuAndTheDrive) {
    // From level 0 to 6 the shininess falls from 0.25 to 0.055. Levels outside the table do not
    // fail: -1, 7 and 60 all give 0.05.
    const std::vector<std::pair<int, float>> shininess{{-1, 0.05f}, {0, 0.25f},  {1, 0.16f}, {2, 0.12f}, {3, 0.08f},
                                                       {4, 0.065f}, {5, 0.06f}, {6, 0.055f}, {7, 0.05f}, {60, 0.05f}};
    for (const auto& [level, want] : shininess) EXPECT_FLOAT_EQ(CarLiveryPaint::ShininessLevel(level), want) << level;
    // The drive takes a fifth of the level and holds it within 0 and 10. Level 3 gives 0.6, 50
    // lands exactly on 10, 60 would be 12 and is cut to 10, and -3 would be -0.6 and is raised to
    // 0.
    const std::vector<std::pair<int, float>> drive{{60, 10.0f}, {-3, 0.0f}, {3, 0.6f}, {0, 0.0f}, {50, 10.0f}};
    for (const auto& [level, want] : drive) EXPECT_FLOAT_EQ(CarLiveryPaint::DriveOpaqueLevel(level), want) << level;
    // The menu uses the level as it is, with neither the division nor the limits: even -2 passes
    // through.
    EXPECT_FLOAT_EQ(CarLiveryPaint::MenuOpaqueLevel(3), 3.0f);
    EXPECT_FLOAT_EQ(CarLiveryPaint::MenuOpaqueLevel(-2), -2.0f);
    EXPECT_EQ(CarLiveryPaint::FlakeTexturePath(2), "Textures/Flakes2");
    EXPECT_EQ(CarLiveryPaint::FlakeTexturePath(12), "Textures/Flakes12");
}

TEST(CarLiveryPaint, EachMaterialTakesTheRowsItsShaderOffersAndNothingElse) {
    Scene s;
    LiveryCar c = livery_test::BuildCar(s.engine, "Kestrel");
    CarLiveryPaint::PaintValues v;
    v.body = {0.1f, 0.2f, 0.3f, 1.0f};
    v.specular = {0.4f, 0.4f, 0.4f, 1.0f};
    v.reflection = {0.5f, 0.6f, 0.7f, 1.0f};
    v.opaque = 0.6f;
    v.shininess = 0.12f;
    v.metallic = 0.8f;
    v.metallicConverter = 3.0f;
    v.flakes = s.flakes2;
    v.glass = {0.2f, 0.3f, 0.4f, 0.35f};
    v.rim = {0.9f, 0.1f, 0.1f, 1.0f};
    // The paint rule is called directly and this test runs no frame, so the loader has no chance
    // to write and the values found below come from this call.
    CarLiveryPaint::PaintMaterials(c.paint->getMeshRenders(), v);
    Material& body = c.Body();
    ExpectColour(body.GetColor("_Color"), v.body, "body");
    ExpectColour(body.GetColor("_SpecColor"), v.specular, "specular");
    ExpectColour(body.GetColor("_ReflectionColor"), v.reflection, "reflection");
    EXPECT_FLOAT_EQ(body.GetFloat("_Opaque"), 0.6f);
    EXPECT_FLOAT_EQ(body.GetFloat("_Shininess"), 0.12f);
    EXPECT_FLOAT_EQ(body.GetFloat("_MetallicReflection"), 0.8f);
    EXPECT_FLOAT_EQ(body.GetFloat("_MetallicReflectionConverter"), 3.0f);
    EXPECT_EQ(body.GetTexture("_FlakeTex"), s.flakes2);
    // None of the values set above is this 10; a flake texture arrives together with its
    // dimension.
    EXPECT_FLOAT_EQ(body.GetFloat("_FlakeTexDimension"), 10.0f);
    ExpectColour(c.Glass().GetColor("_Color"), v.glass, "main glass, with its own alpha");
    EXPECT_TRUE(c.sideGlass->materials().front()->values().empty()) << "a window that is not the main glass";
    ExpectColour(c.rim->materials().front()->GetColor("_RimColor"), v.rim, "rim");
    // A material whose shader offers both a paint row and a rim row gets both, so the rows are
    // matched one by one and the first match does not end the search.
    Material& both = *c.both->materials().front();
    ExpectColour(both.GetColor("_Color"), v.body, "paint row of a two-row material");
    ExpectColour(both.GetColor("_RimColor"), v.rim, "rim row of a two-row material");
    EXPECT_TRUE(c.plain->materials().front()->values().empty()) << "a lamp is no paint";
    EXPECT_TRUE(c.tag->sharedMaterials().front()->values().empty()) << "the name tag is not painted";
    EXPECT_TRUE(c.sharedPaint->values().empty()) << "the car's own instances, never the shared paint";
}

TEST(CarLiveryPaint, AnyNeonChannelAboveNothingSwapsTheBlobShadowForTheNeon) {
    Scene s;
    LiveryCar c = livery_test::BuildCar(s.engine, "Kestrel");
    struct Case {
        Color neon;
        bool lit;
    };
    // The same car goes through all the cases, so the order matters: the fourth, dark after a lit
    // one, proves that the neon goes off again and the shadow returns. Alpha plays no part, since
    // black with alpha 1 stays dark and a blue of 0.01 at half alpha lights.
    const std::vector<Case> cases{{{0, 0, 0, 1}, false}, {{0, 0, 0.01f, 0.5f}, true}, {{0.3f, 0, 0, 1}, true},
                                  {{0, 0, 0, 0}, false}, {{0, 1, 0, 1}, true}};
    for (const Case& k : cases) {
        CarLiveryPaint::ApplyNeon(*c.paint, k.neon);
        EXPECT_EQ(livery_test::NeonOf(c)->enabled(), k.lit) << k.neon.b;
        EXPECT_EQ(livery_test::ShadowOf(c)->enabled(), !k.lit) << k.neon.b;
        // The neon material gets alpha 1 whatever came in: the second case passes 0.5 and still
        // reads 1 here. The colour is written even when the projector is switched off.
        ExpectColour(livery_test::NeonOf(c)->material->GetColor("_Color"), {k.neon.r, k.neon.g, k.neon.b, 1.0f}, "neon");
    }
    EXPECT_NE(livery_test::NeonOf(c)->material, c.neonMaterial) << "a fresh copy each time";
    ExpectColour(c.neonMaterial->GetColor("_Color"), Color::black, "the material it held before is untouched");
}

// ---- the drive's loader, offline ----

TEST(CarLiveryLoader, OfflineTheStylingRunsOneStepAtTheEndOfEachOfFiveFramesAndSendsNothing) {
    Scene s;
    // The livery, driver name and dirt are stored before the car is built, because the first step
    // already reads the paint at the end of frame 1.
    CarLiveryKeys::Save(*s.store, "Kestrel", Edited());
    s.store->SetString("DriverName", "Blaze");
    s.store->SetFloat("Kestrel_Dirty", 85.0f);
    // The cube map is in place from the start, so its absence from the paint further down can only
    // be due to the delay.
    RenderSettings::Of(s.engine).customReflection = std::make_shared<CubeTexture>("Sky", 2);
    LiveryCar c = livery_test::BuildCar(s.engine, "Kestrel");
    s.Frames(1);  // the car starts and its first step runs at the end of this frame
    EXPECT_EQ(c.loader->stepsDone(), 1);
    ExpectColour(c.Body().GetColor("_Color"), {0.1f, 0.2f, 0.3f, 1.0f}, "paint after frame 1");
    EXPECT_FLOAT_EQ(c.Body().GetFloat("_Opaque"), 1.0f) << "a fifth of level 5";
    // Shininess is looked up with the raw level 5. With the fifth used for the opacity it would be
    // level 1, which gives 0.16.
    EXPECT_FLOAT_EQ(c.Body().GetFloat("_Shininess"), 0.06f);
    EXPECT_FLOAT_EQ(c.Body().GetFloat("_MetallicReflectionConverter"), 1.0f);
    EXPECT_EQ(c.Body().GetTexture("_FlakeTex"), s.flakes2);
    ExpectColour(c.Glass().GetColor("_Color"), {0.21f, 0.22f, 0.23f, 0.35f}, "glass");
    EXPECT_FALSE(livery_test::NeonOf(c)->enabled()) << "the neon waits for frame 2";
    s.Frames(1);
    EXPECT_EQ(c.loader->stepsDone(), 2);
    EXPECT_TRUE(livery_test::NeonOf(c)->enabled());
    EXPECT_FALSE(livery_test::ShadowOf(c)->enabled());
    // The expected colour is that of a newly constructed exhaust, which shows that the first two
    // steps have left the flame alone.
    ExpectColour(c.exhaust->boostFlameColor, CarExhaust{}.boostFlameColor, "the flame waits for frame 3");
    s.Frames(1);
    EXPECT_EQ(c.loader->stepsDone(), 3);
    ExpectColour(c.exhaust->boostFlameColor, {0.41f, 0.42f, 0.43f, 1.0f}, "boost flame");
    EXPECT_EQ(c.loader->driverName(), "");
    s.Frames(1);
    EXPECT_EQ(c.loader->stepsDone(), 4);
    EXPECT_EQ(c.loader->driverName(), "Blaze");
    EXPECT_FALSE(c.dirt->loading());
    s.Frames(1);
    EXPECT_EQ(c.loader->stepsDone(), 5);
    EXPECT_TRUE(c.dirt->loading()) << "the dirt loads after the paint, at the end of this frame";
    s.Frames(1);
    EXPECT_FLOAT_EQ(c.dirt->DirtIntensity, 85.0f);
    EXPECT_FALSE(c.Body().GetCube("_Cube")) << "a drive car's reflection comes a second later";
    // The step is a little longer than the one-second wait, so frame rounding cannot leave the
    // cube map just short of arriving.
    s.engine.StepSeconds(1.1, livery_test::kFrame);
    EXPECT_TRUE(c.Body().GetCube("_Cube"));
    EXPECT_EQ(c.loader->runsStarted(), 1) << "a car is styled once";
}

TEST(CarLiveryLoader, ACarTheCatalogueDoesNotKnowWearsTheFirstCarsStockAndTheFirstDriver) {
    Scene s;
    // Neither a livery nor a driver name is stored here, so both fallbacks are seen at once: the
    // body and glass of catalogue entry 0, and "Ace" as the driver.
    LiveryCar c = livery_test::BuildCar(s.engine, "Prototype");
    // Five frames let all five steps finish; the driver name would not be there before the fourth.
    s.Frames(5);
    ExpectColour(c.Body().GetColor("_Color"), {0.2f, 0.8f, 0.5f, 1.0f}, "entry 0's stock body");
    EXPECT_FLOAT_EQ(c.Glass().GetColor("_Color").a, 0.45f);
    EXPECT_TRUE(livery_test::ShadowOf(c)->enabled()) << "no neon: the blob shadow shows";
    EXPECT_FALSE(livery_test::NeonOf(c)->enabled());
    EXPECT_EQ(c.loader->driverName(), "Ace");
}

TEST(CarLiveryLoader, TheDrivesOpacityIsAFifthOfTheLevelWithinNothingAndTen) {
    const std::vector<std::pair<int, float>> cases{{60, 10.0f}, {-3, 0.0f}, {3, 0.6f}};
    for (const auto& [level, want] : cases) {
        // Each level needs a new scene, because a car is styled once and a later change to the key
        // would not repaint it.
        Scene s;
        s.store->SetInt("Kestrel_opaqueLevel", level);
        LiveryCar c = livery_test::BuildCar(s.engine, "Kestrel");
        s.Frames(1);
        EXPECT_FLOAT_EQ(c.Body().GetFloat("_Opaque"), want) << level;
        // The same saved level feeds both rules, but only the opacity is divided: level 3 gives
        // opacity 0.6 and shininess 0.08, level 60 gives 10 and 0.05.
        EXPECT_FLOAT_EQ(c.Body().GetFloat("_Shininess"), CarLiveryPaint::ShininessLevel(level)) << level;
    }
}

TEST(CarLiveryLoader, TheCallCarriesThirteenValuesInOrderAndRefusesAnyOtherShape) {
    const CarLiveryLoader::Values v = CarLiveryLoader::Values::From(Edited(), "Blaze");
    const std::vector<RpcValue> p = v.ToParameters();
    // The order is a contract between sender and receiver: body, opacity level, specular,
    // reflection, glass, glass alpha, rim, smoke, nos, neon, driver name, gloss, flake level. The
    // ASSERT guards the indexing that follows.
    ASSERT_EQ(p.size(), 13u);
    // Colours travel as three components, so their alphas are dropped.
    EXPECT_EQ(std::get<Vector3>(p[0]), Vector3(0.1f, 0.2f, 0.3f));
    // The raw level is sent and not the drive's fifth of it.
    EXPECT_EQ(std::get<int32_t>(p[1]), 5);
    EXPECT_EQ(std::get<Vector3>(p[2]), Vector3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(std::get<Vector3>(p[3]), Vector3(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(std::get<Vector3>(p[4]), Vector3(0.21f, 0.22f, 0.23f));
    EXPECT_FLOAT_EQ(std::get<float>(p[5]), 0.35f) << "the glass alpha travels on its own";
    EXPECT_EQ(std::get<Vector3>(p[6]), Vector3(0.11f, 0.12f, 0.13f));
    EXPECT_EQ(std::get<Vector3>(p[7]), Vector3(0.31f, 0.32f, 0.33f));
    EXPECT_EQ(std::get<Vector3>(p[8]), Vector3(0.41f, 0.42f, 0.43f));
    EXPECT_EQ(std::get<Vector3>(p[9]), Vector3(0.51f, 0.52f, 0.53f));
    EXPECT_EQ(std::get<std::string>(p[10]), "Blaze");
    EXPECT_FLOAT_EQ(std::get<float>(p[11]), 0.75f);
    EXPECT_EQ(std::get<int32_t>(p[12]), 2);
    const auto back = CarLiveryLoader::Values::FromParameters(p);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToParameters(), p);

    // Twelve values, fourteen, a level sent as a float, a colour sent as text.
    std::vector<std::vector<RpcValue>> wrong(4, p);
    wrong[0].pop_back();
    wrong[1].emplace_back(int32_t{1});
    // The number is still 5 and the count still 13, so only a check of each value's type can
    // refuse this one.
    wrong[2][1].emplace<float>(5.0f);
    wrong[3][9].emplace<std::string>("pink");
    for (const auto& w : wrong) EXPECT_FALSE(CarLiveryLoader::Values::FromParameters(w)) << w.size();
}

TEST(CarLiveryLoader, OnlineACarWithoutANetworkIdentityIsLeftUnstyledAndSendsNothing) {
    Scene s;
    s.engine.CreateObject("Drive")->AddComponent<test::FakeSceneManager>()->online = true;
    // A full livery is saved, with a neon that would light, so an unstyled car cannot be explained
    // by there being nothing to apply.
    CarLiveryKeys::Save(*s.store, "Kestrel", Edited());
    LiveryCar c = livery_test::BuildCar(s.engine, "Kestrel");
    // The identity is cleared before the first frame, when the loader would start its run.
    c.loader->view = nullptr;
    // One frame more than the five an offline styling takes, so a step that merely came late would
    // be seen.
    s.Frames(6);
    EXPECT_EQ(c.loader->runsStarted(), 0);
    EXPECT_TRUE(c.body->sharedMaterials().front()->values().empty()) << "the paint is as the template left it";
    EXPECT_TRUE(livery_test::ShadowOf(c)->enabled());
}

}  // namespace
}  // namespace smk
