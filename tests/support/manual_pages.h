// The manual pages as the tests read them: docs/estranzo.6 and every
// translation docs/estranzo.*.6, each split into its .SH sections.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace manual_pages {

struct Section {
    std::string heading;
    std::vector<std::string> lines;
};

struct Page {
    std::filesystem::path path;
    std::vector<Section> sections;
};

inline Page readPage(const std::filesystem::path& path) {
    Page page{path, {}};
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH ")) {
            std::string heading = line.substr(4);
            std::erase(heading, '"');
            page.sections.push_back({heading, {}});
        } else if (!page.sections.empty()) {
            page.sections.back().lines.push_back(line);
        }
    }
    return page;
}

inline const Page& englishPage() {
    static const Page page = readPage(std::filesystem::path(ESTRANZO_DOCS_DIR) / "estranzo.6");
    return page;
}

// The English page first, then its translations.
inline std::vector<Page> allPages() {
    const std::filesystem::path docs = ESTRANZO_DOCS_DIR;
    std::vector<Page> pages{englishPage()};
    std::set<std::filesystem::path> translations;
    for (const auto& entry : std::filesystem::directory_iterator(docs)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("estranzo.") && name.ends_with(".6") && name != "estranzo.6")
            translations.insert(entry.path());
    }
    for (const auto& path : translations) pages.push_back(readPage(path));
    return pages;
}

// A translation has the English page's sections in the same order, so the
// English heading finds the section in every page.
inline const Section& section(const Page& page, const std::string& englishHeading) {
    const Page& english = englishPage();
    for (std::size_t i = 0; i < english.sections.size(); ++i)
        if (english.sections[i].heading == englishHeading && i < page.sections.size()) return page.sections[i];
    throw std::runtime_error(page.path.string() + ": no section " + englishHeading);
}

}  // namespace manual_pages
