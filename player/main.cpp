// The point-reading player: splash, main window, and the clean-up at exit.

#include "player/player_entry.h"

int main(int argc, char* argv[]) {
    return zorvel::playerEntry(argc, argv);
}
