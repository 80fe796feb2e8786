// Reads a page of a Xapian shard whose compressed fields are a page's,
// compressed with the shard's dictionary, with the input laid over them
// (each byte of the input flips bits of the byte it lies on; input beyond
// them is added at their end): it reads back, or reads as nothing.
#include "archive/xapian_page_data.h"

#include <xapian.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string LedgerText(int page) {
    std::string text = "Razão analítico, página " + std::to_string(page) + "\n";
    for (int line = 0; line < 30; ++line)
        text += std::to_string(1 + (page * 7 + line) % 28) + "/07/2015  Fornecedores  NF " +
                std::to_string(10000 + page * 31 + line) + "  " + std::to_string((page * line) % 9999) +
                ",00\n";
    return text;
}

// A shard of pages enough to train its dictionary, the last one compressed,
// in a folder of its own for the run.
struct Shard {
    Shard() {
        char made[] = "/tmp/page-data-fuzzer-XXXXXX";
        if (!mkdtemp(made))
            std::abort();
        folder = made;
        {
            Xapian::WritableDatabase db(folder + "/shard-0", Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
            archive::PageDataWriter writer(200);
            for (int page = 1; page <= 201; ++page) {
                Xapian::Document document;
                writer.Put({"machine", "/reports/r.qrp", std::to_string(page), LedgerText(page)}, document,
                           db);
                compressed = document.get_value(archive::CompressedPageSlot);
                db.add_document(document);
            }
            db.commit();
        }
        if (compressed.empty())
            std::abort();
        database = Xapian::Database(folder + "/shard-0");
    }
    ~Shard() {
        database.close();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    Xapian::Database database;
    std::string compressed;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Shard shard;
    std::string value = shard.compressed;
    for (size_t at = 0; at < size; ++at)
        if (at < value.size())
            value[at] = char(value[at] ^ data[at]);
        else
            value += char(data[at]);
    Xapian::Document page;
    page.add_value(archive::CompressedPageSlot, value);
    archive::PageDataReader reader;
    auto fields = reader.Fields(page, shard.database);
    if (value == shard.compressed && (!fields || fields->size() != 4 || (*fields)[3] != LedgerText(201)))
        std::abort();
    return 0;
}
