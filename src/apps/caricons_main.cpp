// smokeline-caricons: renders every catalogue car's menu model to its tile picture,
// assets/CarIcons/<CarName>.png, with the game's own renderer. An authoring step for developers
// (the pictures are committed, players never run it); it needs a display, for example
//   xvfb-run -a -s "-screen 0 1280x720x24" build/src/apps/smokeline-caricons
// Options: --out DIR (default: the assets' CarIcons folder), --width W --height H (default 480 x 270).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/CommandLine.h"
#include "apps/GameSetup.h"
#include "content/CarIconBooth.h"
#include "desktop/DesktopPresenter.h"
#include "desktop/GlRenderer.h"
#include "desktop/SdlEventPump.h"
#include "desktop/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Texture.h"
#include "engine/script/JsonText.h"
#include "menu/GameData.h"

namespace smk {
namespace {

constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 270;
// Frames drawn before the picture is kept: shadows and probes settle over the first few.
constexpr int kSettleFrames = 8;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kBoothShadowDistance = 14.0f;

struct Options {
    std::string out;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--out") {
            o.out = v;
        } else if (a == "--width") {
            o.width = std::atoi(v.c_str());
        } else if (a == "--height") {
            o.height = std::atoi(v.c_str());
        } else {
            return false;
        }
    }
    return o.width > 0 && o.height > 0;
}

int Render(const Options& o, const std::string& assets) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.vsync = false;
    wo.title = "Smokeline car icons";
    std::string error;
    auto window = SdlWindow::Open(wo, error);
    if (!window) {
        std::cerr << "smokeline-caricons: no window: " << error << "\n";
        return 1;
    }
    Engine engine(EngineOptions{});
    CommandLine cl;
    cl.assets = assets;
    cl.store = ":memory:";
    if (std::string why = SetUpGame(engine, cl); !why.empty()) {
        std::cerr << "smokeline-caricons: " << why << "\n";
        return 1;
    }
    std::string car;
    RegisterCarIconBooth(engine, car);
    GlRenderer renderer(engine.log());
    // The booth is a few metres across: the sun's shadow map covers only that, so the car's
    // shadow is sharp at the pictures' size.
    renderer.settings().shadowDistance = kBoothShadowDistance;
    SdlEventPump pump(engine, *window);
    DesktopPresenter presenter(engine, *window, renderer, pump);
    presenter.SetScripted(true);
    auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath);
    std::filesystem::create_directories(o.out);
    int failed = 0;
    for (const CarClass& entry : data->CarList) {
        car = entry.CarName;
        engine.scenes().LoadScene(CarIconBooth::kScene);
        presenter.SyncScreenSize();
        for (int f = 0; f < kSettleFrames; ++f) {
            if (f + 1 == kSettleFrames) presenter.RequestCapture();
            engine.Frame(kFrameSeconds);
        }
        const std::string path = o.out + "/" + car + ".png";
        auto picture = presenter.TakeCapture();
        if (!picture || !picture->SavePng(path)) {
            std::cerr << "smokeline-caricons: could not save " << path << "\n";
            ++failed;
            continue;
        }
        std::cout << JsonText(nlohmann::json{{"car", car}, {"icon", path}}) << "\n";
    }
    engine.Quit();
    return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace smk

int main(int argc, char** argv) {
    const char* env = std::getenv("SMOKELINE_ASSETS");
    const std::string assets = env && *env ? env : SMK_ASSETS_DIR;
    smk::Options o;
    o.out = assets + "/CarIcons";
    if (!smk::Parse(argc, argv, o)) {
        std::cerr << "usage: smokeline-caricons [--out DIR] [--width W] [--height H]\n";
        return 2;
    }
    return smk::Render(o, assets);
}
