// Run by the build: makes once what would otherwise be made at every start
// of the game (today the painted interface atlas) into a folder the game
// reads it from.
//   wildkart-bake FOLDER
#include <cstdio>
#include <string>

#include "content/ui/AtlasPainter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wildkart-bake FOLDER\n");
        return 2;
    }
    std::string message;
    if (!wk::content::BakeInterfaceAtlas(argv[1], &message)) {
        std::fprintf(stderr, "wildkart-bake: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
