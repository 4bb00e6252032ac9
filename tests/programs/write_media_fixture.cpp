// write_media_fixture: writes a small music file of known length for the end-to-end tests.
//
//   write_media_fixture mp3 FILE SECONDS   silent MPEG-1 Layer III frames, just over SECONDS
//   write_media_fixture mod FILE ORDERS    a ProTracker module, 7.68 s per order
//   write_media_fixture xm FILE ORDERS     a FastTracker 2 module, 7.68 s per order
#include "../support/MediaFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_media_fixture mp3|mod|xm FILE NUMBER\n");
        return 2;
    }
    const std::string kind = argv[1];
    const double number = std::atof(argv[3]);
    std::string bytes;
    if (kind == "mp3") bytes = fixtures::Mp3Frames(fixtures::Mp3FramesFor(number));
    else if (kind == "mod") bytes = fixtures::ProTrackerModule(int(number));
    else if (kind == "xm") bytes = fixtures::FastTrackerModule(int(number), 2000);
    else return 2;
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    return out ? 0 : 1;
}
