#pragma once
// The order of the entries in the page archive, shared by the generator that writes the archive and the
// tests that read it back.

#include <string>
#include <vector>

namespace zorvel::content {

// Entries in the stored order of the product's archive: 20 to 72, then 0, 2, 2-, 4, -4, then 6 to 18.
inline std::vector<std::string> archiveOrder() {
    std::vector<std::string> names;
    for (int page = 20; page <= 72; page += 2) {
        names.push_back(std::to_string(page) + ".jpg");
    }
    for (const char* name : {"0.jpg", "2.jpg", "2-.jpg", "4.jpg", "-4.jpg"}) {
        names.emplace_back(name);
    }
    for (int page = 6; page <= 18; page += 2) {
        names.push_back(std::to_string(page) + ".jpg");
    }
    return names;
}

} // namespace zorvel::content
