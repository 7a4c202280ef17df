// clean_book_pic: the hidden clean-up that the player starts when it closes. Empties the page folder
// given as its only argument (see cleanPageFolder) and ends; it has no window and reports nothing.

#include "common/page_folder.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') return 2;
    zorvel::cleanPageFolder(argv[1]);
    return 0;
}
