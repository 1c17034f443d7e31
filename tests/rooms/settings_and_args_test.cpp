// The room server's address in the settings file, and call parameters written as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rooms/RoomSettingsFile.h"
#include "rooms/RpcArgText.h"

namespace smk {
namespace {

// Writes a text to a file in the temporary directory and returns its path, so the settings reader
// is tested on real files; the stream is a temporary that closes before the path is used. The
// tests then check that the reader changes only what the file names and gives a reason when it
// refuses. The second half covers call parameters as text, a type letter and a value, which must
// print back exactly as they were read.
std::string WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("smk_rooms_" + name + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(RoomSettingsFile, ReadsTheAddressAndPortAndKeepsWhatIsMissing) {
    // Filled with values that the file does not contain, so an overwritten field can be told from
    // a kept one: port 1 becomes 27500, while the nickname stays "Ann".
    RoomConnectSettings s{"127.0.0.1", 1, "Ann"};
    std::string error;
    ASSERT_TRUE(ReadRoomSettings(WriteFile("full", R"({"roomServer":{"address":"rooms.example.org","port":27500}})"), s,
                                 &error))
        << error;
    EXPECT_EQ(s.address, "rooms.example.org");
    EXPECT_EQ(s.port, 27500);
    EXPECT_EQ(s.nickname, "Ann");

    RoomConnectSettings kept{"10.0.0.1", 9, ""};
    // A file without the roomServer section counts as success and leaves the settings as they
    // were.
    ASSERT_TRUE(ReadRoomSettings(WriteFile("other", R"({"audio":{"volume":1}})"), kept, &error));
    EXPECT_EQ(kept.address, "10.0.0.1");
    EXPECT_EQ(kept.port, 9);
}

TEST(RoomSettingsFile, RefusesBrokenFilesWithAReason) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Ports must be JSON numbers from the 16-bit range: 70000 is above 65535, -1 is below zero,
    // and quoted digits are not converted.
    const Case cases[] = {
        {"notjson", "{roomServer"},
        {"array", "[1,2]"},
        {"section", R"({"roomServer":3})"},
        {"address", R"({"roomServer":{"address":7}})"},
        {"port-text", R"({"roomServer":{"port":"27415"}})"},
        {"port-big", R"({"roomServer":{"port":70000}})"},
        {"port-negative", R"({"roomServer":{"port":-1}})"},
    };
    for (const auto& c : cases) {
        RoomConnectSettings s;
        // Fresh for each case, so a reason left over from an earlier one cannot pass the check.
        std::string error;
        EXPECT_FALSE(ReadRoomSettings(WriteFile(c.name, c.text), s, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    RoomConnectSettings s;
    std::string error;
    EXPECT_FALSE(ReadRoomSettings("/nonexistent/settings.json", s, &error));
}

TEST(RpcArgText, ParsesEachTypeAndPrintsItBack) {
    // "s:" is a valid empty string, unlike the wholly empty text refused in the next test, and the
    // string value keeps its space and apostrophe.
    const std::vector<std::string> texts{"b:true", "b:false", "i:42", "i:-7", "f:1.5", "s:Ann's car", "s:", "v:1,2,3",
                                         "q:0,0,0,1"};
    for (const auto& t : texts) {
        auto v = ParseRpcArg(t);
        ASSERT_TRUE(v) << t;
        EXPECT_EQ(RpcArgToText(*v), t);
    }
    EXPECT_EQ(std::get<int32_t>(*ParseRpcArg("i:42")), 42);
    EXPECT_EQ(std::get<Vector3>(*ParseRpcArg("v:1,2,3")).z, 3.f);
}

TEST(RpcArgText, RefusesWhatIsNotAParameter) {
    // 3000000000 is past 2147483647, the largest int32_t, and must be refused rather than wrapped.
    // "v:1,,2" has the right number of commas but an empty part, and "f:nan" is refused although
    // many number parsers take it.
    for (const std::string t : {"", "x", "42", "x:1", "b:yes", "i:1.5", "i:3000000000", "f:nan", "f:abc", "v:1,2",
                                "v:1,2,3,4", "q:0,0,1", "v:1,,2"})
        EXPECT_FALSE(ParseRpcArg(t)) << t;
    EXPECT_EQ(ParseRpcTarget("OthersBuffered"), RpcTarget::OthersBuffered);
    // Target names are matched with their exact case.
    EXPECT_FALSE(ParseRpcTarget("others"));
}

}  // namespace
}  // namespace smk
