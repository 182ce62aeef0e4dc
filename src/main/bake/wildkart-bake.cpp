// Run by the build: makes once what would otherwise be made at every start
// of the game into a folder the game reads it from.
//   wildkart-bake FOLDER           the painted interface atlas
//   wildkart-bake --music FOLDER   the levels of every tune (FOLDER/music)
#include <cstdio>
#include <string>

#include "content/GameContent.h"
#include "content/sound/SoundBank.h"
#include "content/ui/AtlasPainter.h"

int main(int argc, char** argv) {
    const bool music = argc == 3 && std::string(argv[1]) == "--music";
    if (argc != 2 && !music) {
        std::fprintf(stderr, "usage: wildkart-bake [--music] FOLDER\n");
        return 2;
    }
    std::string message;
    const bool baked =
        music ? wk::content::SoundBank::ReadFolder(wk::content::AssetsDir() + "/sounds")
                    .BakeMusicLevels(wk::content::MusicLevelsCache(wk::content::MusicLevelsCache::BakedFolder(argv[2])), &message)
              : wk::content::BakeInterfaceAtlas(argv[1], &message);
    if (!baked) {
        std::fprintf(stderr, "wildkart-bake: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
