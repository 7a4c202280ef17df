// The page-region authoring tool.

#include "authoring/tool_entry.h"
#include "common/page_archive.h"

int main(int argc, char* argv[]) {
    return zorvel::toolEntry(argc, argv, zorvel::embeddedPageArchive());
}
