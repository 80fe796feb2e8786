/*
 * Makes the reports and the folder tree that the archive tests index and search. Lines of text are
 * drawn onto an EMF page, the pages are gathered into a recipe, and the recipe becomes the bytes
 * of a report, in which one byte may then be spoiled. StandardPage decides the words on each page,
 * so the hits a test expects follow from it.
 */
#include "tests/archive/archive_fixtures.h"

#include "tests/emf/player/emf_writer.h"
#include "tests/support/qrp_builder.h"

#include <filesystem>

using namespace emf;

namespace archivetest {

namespace {

std::u16string Utf16(const std::string& text) {
    return QString::fromStdString(text).toStdU16String();
}

std::vector<Bytes> Pages(const std::vector<PageLines>& pages) {
    std::vector<Bytes> emfs;
    for (const PageLines& lines : pages)
        emfs.push_back(TextPage(lines));
    return emfs;
}

} // namespace

Bytes TextPage(const PageLines& lines) {
    playertest::EmfWriter page(QSize(840, 1188));
    page.Font(1, -30, u"Arial").Select(1);
    // Lines start at 100 and go down by 50, so the third is at 200; nothing wraps or moves on to a
    // new page.
    int y = 100;
    for (const std::string& line : lines) {
        page.Text(60, y, Utf16(line));
        y += 50;
    }
    return page.Finish();
}

Bytes TextReport(const std::vector<PageLines>& pages, bool compress) {
    qrvtest::QrpRecipe recipe;
    recipe.pages = Pages(pages);
    recipe.compress = compress;
    recipe.compressedFlag = compress ? 1 : 0;
    return qrvtest::BuildQrp(recipe);
}

// The page number becomes an index, 3 picking offset 2, so it must lie between 1 and the number of
// pages. The offsets fit the bytes because both come from the same recipe.
Bytes DamagedReport(const std::vector<PageLines>& pages, int damaged) {
    qrvtest::QrpRecipe recipe;
    recipe.pages = Pages(pages);
    Bytes bytes = qrvtest::BuildQrp(recipe);
    // The record's page number no longer follows the one before it.
    int32_t at = qrvtest::RecordOffsets(recipe)[size_t(damaged - 1)];
    bytes[size_t(at)] = 0x7F;
    return bytes;
}

PageLines StandardPage(const std::string& name, int n) {
    // The third line has no space before the number, so page 1 carries "page1" as one word, and a
    // query can pick a page by it.
    PageLines lines = {"Report " + name + " page " + std::to_string(n), "Customer 00123 Statement of " + name,
                       "Balance due on page" + std::to_string(n)};
    if (name == "march" && n == 2)
        lines.push_back("Período de apuração");
    if (name == "invoice-7")
        lines.push_back("Invoice number 7 paid");
    if (name == "damaged")
        lines.push_back("Invoice unpaid reminder");
    return lines;
}

void WriteStandardTree(const std::string& root) {
    namespace fs = std::filesystem;
    auto report = [](const std::string& name, int pages) {
        std::vector<PageLines> texts;
        for (int n = 1; n <= pages; ++n)
            texts.push_back(StandardPage(name, n));
        return texts;
    };
    fs::create_directories(root + "/statements");
    fs::create_directories(root + "/invoices");
    qrvtest::WriteFile(root + "/statements/march.qrp", TextReport(report("march", 3)));
    qrvtest::WriteFile(root + "/statements/april.qrp", TextReport(report("april", 3), true));
    qrvtest::WriteFile(root + "/invoices/invoice-7.dat", TextReport(report("invoice-7", 2)));
    qrvtest::WriteFile(root + "/invoices/damaged.qrp", DamagedReport(report("damaged", 4), 3));
    qrvtest::WriteFile(root + "/invoices/notes.txt", Bytes{'n', 'o', 't', 'e', 's', '\n'});
    qrvtest::WriteFile(root + "/invoices/page.emf", TextPage({"A bare page"}));
    // The target is read from the link's own folder, so it leads back to root. This throws if the
    // link exists, so root must be a fresh folder.
    fs::create_directory_symlink("..", root + "/invoices/loop");
}

} // namespace archivetest
