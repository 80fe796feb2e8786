#pragma once

// Saved-report files assembled byte by byte from the file format, so that
// tests check the page list against the format rather than against itself:
// a header of either layout, then one record per page (page number, forward
// link, page data, back link). Pages are given as EMF bytes; with compress
// set, each is stored as its length and its splay-tree code.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrvtest {

struct QrpRecipe {
    int32_t headerLength = 128;       // 128, or 124 for the older layout
    std::optional<int32_t> pageTotal; // written to the header; default: the number of pages
    double createdAt = 45000.5;       // OLE date
    bool compress = false;            // how the pages are stored
    uint8_t compressedFlag = 0;       // the header's flag, independent of compress
    std::vector<std::vector<uint8_t>> pages;
};

std::vector<uint8_t> BuildQrp(const QrpRecipe& recipe);

// A report of these pages, stored compressed (and flagged so) or plain.
QrpRecipe ReportOfPages(std::vector<std::vector<uint8_t>> pages, bool compressed);

// Offset of each page record in a file built from recipe.
std::vector<int32_t> RecordOffsets(const QrpRecipe& recipe);

// The stored form of one compressed page: length, then code.
std::vector<uint8_t> CompressedPageData(const std::vector<uint8_t>& emf);

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& name);

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace qrvtest
