/*
 * Runs the stomptown binary as a child process, collecting its output through files in dir, and
 * decodes PNG screenshots with stb_image, whose implementation is compiled here.
 */
#include "ProgramRun.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "helpers/ChildProcess.h"

namespace st::test {

ProgramRun stomptown(std::vector<std::string> args, const std::filesystem::path& dir) {
    args.insert(args.begin(), STOMPTOWN_BINARY_DIR "/apps/stomptown/stomptown");
    args.insert(args.end(), {"--data-dir", dir.string(), "--no-audio"});
    ProgramRun r;
    r.status = runChild(args, dir / "stdout.txt", dir / "stderr.txt");
    r.out = readWholeFile(dir / "stdout.txt");
    r.err = readWholeFile(dir / "stderr.txt");
    return r;
}

Png::Png(const std::filesystem::path& p) {
    int n = 0;
    // Asks for three channels whatever the PNG holds, to match the stride in at(); a failed load
    // leaves px empty.
    if (unsigned char* d = stbi_load(p.c_str(), &w, &h, &n, 3)) {
        px.assign(d, d + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        stbi_image_free(d);
    }
}

}  // namespace st::test
