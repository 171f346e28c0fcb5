#include <cstdio>
#include <cstring>

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs(
        "Usage: sonaltix-cli info [--json] PATH...\n"
        "       sonaltix-cli convert --to ogg|mp3|wav [options] PATH...\n"
        "       sonaltix-cli --help | --version\n"
        "\n"
        "Converts audio files between OGG Vorbis, MP3 and WAV.\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sonaltix-cli %s\n", SONALTO_VERSION);
        return 0;
    }
    PrintUsage(stderr);
    return 2;
}
