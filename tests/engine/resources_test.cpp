// Resources by path: registered factories, files under the assets folder, templates, unloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

namespace smk {
namespace {

// Loads things by path from two sources, factories registered in the test and a text file written
// to a temporary folder, and checks that a failed lookup gives null. Wheel notes in Awake whether
// it already had a parent, which shows when a template's tree wakes. A test sets the assets root
// or registers its factories first, then loads, and in the last test releases what it loaded.
class Wheel : public Component {
public:
    bool awokeWithParent = false;
    void Awake() override { awokeWithParent = gameObject().parent() != nullptr; }
};

std::string TempAssets() {
    // The process id keeps test programs running at the same time out of each other's folder; a
    // second call in one process reuses it.
    auto dir = std::filesystem::temp_directory_path() / ("smk_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Localization/Text");
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the path is returned.
    std::ofstream(dir / "Localization/Text/Menu.txt") << "PLAY\nGARAGE\n";
    return dir.string();
}

TEST(Resources, MissingPathsGiveNullNeverThrow) {
    Engine engine({1, false});
    Resources& res = Resources::Of(engine);
    res.SetAssetsRoot(TempAssets());
    EXPECT_EQ(res.LoadTemplate("Cars/NoSuchCar"), nullptr);
    EXPECT_EQ(res.LoadTexture("Textures/Nothing"), nullptr);
    EXPECT_EQ(res.LoadAudioClip("Musics/None"), nullptr);
    EXPECT_EQ(res.LoadText("Localization/Text/Nope"), nullptr);
    EXPECT_EQ(res.LoadText("../../etc/passwd"), nullptr);  // never outside the assets folder
    EXPECT_EQ(res.LoadData<int>("GameData"), nullptr);
    EXPECT_FALSE(res.Exists("Cars/NoSuchCar"));
}

TEST(Resources, TextFilesAndRegisteredDataAreFoundByPath) {
    Engine engine({1, false});
    Resources& res = Resources::Of(engine);
    res.SetAssetsRoot(TempAssets());
    // The path is given without .txt; the loader adds the ending itself.
    auto menu = res.LoadText("Localization/Text/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text, "PLAY\nGARAGE\n");
    res.RegisterData<std::string>("GameData", [] { return std::make_shared<std::string>("catalogue"); });
    auto data = res.LoadData<std::string>("GameData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, "catalogue");
    EXPECT_EQ(res.LoadData<int>("GameData"), nullptr);  // the same path with another type is not it
}

TEST(Resources, TemplateBuildsAFreshTreeThatWakesWhole) {
    Engine engine({1, false});
    Resources& res = Resources::Of(engine);
    res.RegisterTemplate("Cars/Drifter", [](Engine& e, GameObject* parent) {
        GameObject* root = e.CreateObject("Drifter", parent);
        // Created without a parent on purpose of the check: Awake may run only once the builder
        // has finished, or the wheel would record that it has no parent.
        GameObject* wheel = e.CreateObject("WheelFL");
        wheel->AddComponent<Wheel>();
        wheel->SetParent(root);  // parented after the component was added: still awakes parented
        return root;
    });
    auto tpl = res.LoadTemplate("Cars/Drifter");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = tpl->Instantiate(engine, {1, 2, 3}, Quaternion::identity);
    // The second call runs the builder again, so the copies share no objects, not even their
    // children.
    GameObject* b = tpl->Instantiate(engine);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->Find("WheelFL"), b->Find("WheelFL"));
    EXPECT_TRUE(a->Find("WheelFL")->GetComponent<Wheel>()->awokeWithParent);
    // Shows that the position passed to Instantiate reaches the root: y is 2 from {1, 2, 3}.
    EXPECT_FLOAT_EQ(a->transform().position().y, 2.f);
}

TEST(Resources, EveryTemplateOfAFolderAndNoneOfAnother) {
    Engine engine({1, false});
    Resources& res = Resources::Of(engine);
    auto builder = [](Engine& e, GameObject* parent) { return e.CreateObject("Car", parent); };
    // Registered in reverse order, while the result below comes sorted by path: Astra, then Bison.
    res.RegisterTemplate("Cars/Bison", builder);
    res.RegisterTemplate("Cars/Astra", builder);
    // Begins with the same letters as the wanted folder; only the slash in "Cars/" keeps it out.
    res.RegisterTemplate("CarsMenu/Astra", builder);
    res.RegisterTemplate("Traffic/TrafficCar", builder);
    const auto cars = res.LoadTemplatesIn("Cars/");
    ASSERT_EQ(cars.size(), 2u);
    // Loading the same path again must give the same template object, which is why plain pointers
    // can be compared.
    EXPECT_EQ(cars[0], res.LoadTemplate("Cars/Astra"));
    EXPECT_EQ(cars[1], res.LoadTemplate("Cars/Bison"));
    EXPECT_TRUE(res.LoadTemplatesIn("Police/").empty());
    // An empty folder name matches nothing rather than everything.
    EXPECT_TRUE(res.LoadTemplatesIn("").empty());
}

TEST(Resources, UnloadUnusedDropsOnlyWhatNobodyHolds) {
    Engine engine({1, false});
    Resources& res = Resources::Of(engine);
    // Counts the factory's runs, which tells a cached texture from a newly made one.
    int made = 0;
    res.RegisterTexture("Textures/Flakes2", [&made] {
        ++made;
        return std::make_shared<Texture>("Flakes2", 4, 4);
    });
    auto held = res.LoadTexture("Textures/Flakes2");
    // The test still holds the texture, so it must stay, and the next load returns the same object
    // without calling the factory.
    EXPECT_EQ(res.UnloadUnusedAssets(), 0);
    EXPECT_EQ(res.LoadTexture("Textures/Flakes2"), held);
    held.reset();
    // With the last outside holder gone one asset is dropped. Its registration survives, so the
    // next load builds it a second time.
    EXPECT_EQ(res.UnloadUnusedAssets(), 1);
    EXPECT_NE(res.LoadTexture("Textures/Flakes2"), nullptr);
    EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace smk
