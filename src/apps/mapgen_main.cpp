// smokeline-mapgen: writes the open map generated from a seed, as the game's map data.
//   smokeline-mapgen [--seed N] [--out FILE]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "content/map/MapGenerator.h"

// Turns a seed into a map file in three steps: read the flags, generate the map, write it as JSON
// and print a summary. The defaults apply to whichever flag is left out.
int main(int argc, char** argv) {
    unsigned long long seed = 20261223;
    std::string out = "assets/Maps/open_map.json";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A flag that comes last without its value fails this test and ends up at the usage
        // message.
        if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (*end != '\0') {
                std::cerr << "smokeline-mapgen: --seed needs a whole number\n";
                return 2;
            }
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: smokeline-mapgen [--seed N] [--out FILE]\n";
            return 2;
        }
    }
    smk::MapData map = smk::MapGenerator::Generate(seed);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // The write happens inside the condition, so a file that did not open and a failed write share
    // one message and exit code 1; bad arguments give 2.
    if (!file || !(file << map.ToJson() << '\n')) {
        std::cerr << "smokeline-mapgen: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << ": " << map.roads.size() << " roads, " << map.areas.size() << " areas, "
              << map.blocks.size() << " buildings, " << map.ramps.size() << " ramps, " << map.spawns.size()
              << " spawn points (seed " << seed << ")\n";
    return 0;
}
