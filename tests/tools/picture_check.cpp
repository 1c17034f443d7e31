// picture_check FILE: passes (exit 0) when the PNG shows a drawn frame, fails (exit 1) on a blank,
// black or single-colour picture, and says which with the picture's counts.
#include <cstdio>

#include <stb_image.h>

#include "PictureStats.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_check FILE.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    constexpr int kChannels = 3;
    unsigned char* data = stbi_load(argv[1], &w, &h, &n, kChannels);
    if (!data) {
        std::fprintf(stderr, "picture_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const smk::picture::Stats s = smk::picture::Count(data, w, h, kChannels);
    stbi_image_free(data);
    const std::string fault = smk::picture::Fault(s, smk::picture::Limits{});
    std::printf("{\"width\":%d,\"height\":%d,\"colours\":%zu,\"lit\":%.3f,\"commonest\":%.3f,\"ok\":%s}\n", s.width,
                s.height, s.colours, s.litShare, s.commonestShare, fault.empty() ? "true" : "false");
    if (!fault.empty()) std::fprintf(stderr, "picture_check: %s: %s\n", argv[1], fault.c_str());
    return fault.empty() ? 0 : 1;
}
