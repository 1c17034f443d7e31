// The catalogue: lookups, authoring tools, and loading the shipped file with clear errors.
#include <gtest/gtest.h>

#include "menu/GameData.h"

namespace smk {
namespace {

// Builds a catalogue with one car per given name, in the given order, so a car's position in the
// list is the id that the lookup test expects. It adds four drivers, D0 to D3, however many cars
// there are, which lets the driver values be checked at index 3.
GameData Named(std::initializer_list<const char*> names) {
    GameData g;
    for (const char* n : names) {
        CarClass c;
        c.CarName = n;
        g.CarList.push_back(c);
    }
    for (int i = 0; i < 4; ++i) {
        DriverClass d;
        d.DriverName = "D" + std::to_string(i);
        g.DriverList.push_back(d);
    }
    return g;
}

TEST(GameData, CarIdFromNameIsTheLastExactMatchOrZero) {
    GameData g = Named({"Kestrel", "Ronin", "Bison", "Ronin"});
    struct Case { const char* name; int id; };
    // Ronin stands at 1 and 3 and must give 3, so the later of two equal names wins. A different
    // case, the empty name and an unknown name all give 0, which is also the id of Kestrel, so a
    // caller can't tell a miss from the first car by the id.
    for (Case c : {Case{"Kestrel", 0}, Case{"Bison", 2}, Case{"Ronin", 3}, Case{"ronin", 0}, Case{"", 0},
                   Case{"Nobody", 0}}) {
        EXPECT_EQ(g.GetCarIdFromName(c.name), c.id) << c.name;
    }
}

TEST(GameData, AuthoringToolsFillPricesAndLevelsByIndex) {
    GameData g = Named({"A", "B", "C", "D"});
    g.SetCarPriceByIndex();
    g.SetCarlevelRequiredByIndex();
    EXPECT_EQ(g.CarList[0].Price, 0);
    EXPECT_EQ(g.CarList[3].Price, 186000);
    EXPECT_EQ(g.CarList[3].LevelRequired, 3);
    // The two calls fill the drivers as well as the cars. At index 3 both cost 186000, but the
    // driver needs level 6 where the car needs level 3.
    EXPECT_EQ(g.DriverList[3].LevelRequired, 6);
    EXPECT_EQ(g.DriverList[3].Price, 186000);
    EXPECT_EQ(g.DriverList[0].LevelRequired, 0);
}

TEST(GameData, NewRecordsHoldTheirDocumentedValues) {
    CarClass c;
    EXPECT_FLOAT_EQ(c.carFov, 30.f);
    EXPECT_FLOAT_EQ(c.StockCarColor.glassColor.a, 0.2f);
    EXPECT_FLOAT_EQ(c.StockCarColor.rimColor.r, 0.3f);
    EXPECT_FLOAT_EQ(c.StockCarColor.nosColor.g, 0.35f);
    EXPECT_FLOAT_EQ(c.StockCarColor.carBodyColor.a, 0.f);
    EXPECT_EQ(GameData().SeasonName, "SeasonOne");
}

TEST(GameData, TheShippedCatalogueLoads) {
    std::string error;
    auto g = GameData::LoadFile(std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json", error);
    ASSERT_NE(g, nullptr) << error;
    // These checks end the test on failure, because the lines below read element 0 of both lists.
    ASSERT_GE(g->CarList.size(), 8u);
    ASSERT_GE(g->DriverList.size(), 4u);
    EXPECT_TRUE(g->CarList[0].Unlocked);
    EXPECT_EQ(g->CarList[0].Price, 0);
    EXPECT_TRUE(g->DriverList[0].Unlocked);
    // The loop starts at 1 because each car is compared with the one before it. Prices must rise
    // strictly, so two neighbours at the same price fail.
    for (size_t i = 1; i < g->CarList.size(); ++i) {
        EXPECT_GT(g->CarList[i].Price, g->CarList[i - 1].Price);
        EXPECT_FLOAT_EQ(g->CarList[i].StockCarColor.carBodyColor.a, 1.f);
        EXPECT_EQ(g->GetCarIdFromName(g->CarList[i].CarName), static_cast<int>(i));  // names are unique
    }
}

TEST(GameData, BadFilesSayWhatAndWhere) {
    struct Case { const char* json; const char* says; };
    // The expected texts are fragments, so the wording around them may change. With both lists
    // empty, the missing car is what gets reported; a bad field is reported with the index and
    // name of its car.
    for (Case c : {Case{"{", "not valid JSON"}, Case{"[]", "must be a JSON object"},
                   Case{R"({"DriverList":[{"DriverName":"A","Price":0,"LevelRequired":0,"Unlocked":true}]})",
                        "missing field \"CarList\""},
                   Case{R"({"CarList":[],"DriverList":[]})", "at least one car"},
                   Case{R"({"CarList":[{"CarName":"K","Price":-5,"LevelRequired":0,"Unlocked":true}],
                           "DriverList":[{"DriverName":"A","Price":0,"LevelRequired":0,"Unlocked":true}]})",
                        "CarList[0] (K): \"Price\" must be between"},
                   Case{R"({"CarList":[{"CarName":"K","Price":1,"LevelRequired":0,"Unlocked":"yes"}],
                           "DriverList":[{"DriverName":"A","Price":0,"LevelRequired":0,"Unlocked":true}]})",
                        "\"Unlocked\" must be true or false"},
                   Case{R"({"CarList":[{"CarName":"K","Price":1,"LevelRequired":0,"Unlocked":true,
                           "StockCarColor":{"rimColor":[2,0,0]}}],
                           "DriverList":[{"DriverName":"A","Price":0,"LevelRequired":0,"Unlocked":true}]})",
                        "StockCarColor: \"rimColor\" channels"}}) {
        // A fresh string for each case keeps the message of one case from satisfying the next.
        std::string error;
        EXPECT_EQ(GameData::FromJson(c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(GameData::LoadFile("/nonexistent/catalogue.json", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/catalogue.json"), std::string::npos);
}

TEST(GameData, StockLiveryForcesOpaqueAlphasButKeepsTheGlass) {
    std::string error;
    auto g = GameData::FromJson(R"({"CarList":[{"CarName":"K","Price":0,"LevelRequired":0,"Unlocked":true,
        "StockCarColor":{"carBodyColor":[1,0,0,0.3],"glassColor":[0,0,0,0.5]}}],
        "DriverList":[{"DriverName":"A","Price":0,"LevelRequired":0,"Unlocked":true}]})",
                                error);
    ASSERT_NE(g, nullptr) << error;
    // The body's alpha of 0.3 in the JSON comes out as 1, while the glass keeps its 0.5.
    EXPECT_FLOAT_EQ(g->CarList[0].StockCarColor.carBodyColor.a, 1.f);
    EXPECT_FLOAT_EQ(g->CarList[0].StockCarColor.glassColor.a, 0.5f);
}

}  // namespace
}  // namespace smk
