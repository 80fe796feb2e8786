// The pages of a Xapian shard, kept as packed fields and then compressed
// with the shard's dictionary: each reads back as stored, in the run that
// made the dictionary, in a later run and once the shard is compacted; data
// that does not read as a page's reads as nothing, allocating no more than
// a page may take.

#include "archive/packed_fields.h"
#include "archive/xapian_page_data.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <xapian.h>
#include <zstd.h>

#include <random>
#include <string>
#include <vector>

namespace archivetest {
namespace {

using Fields = std::vector<std::string>;

// A ledger page: a heading, then lines of accounts, dates and amounts.
std::string LedgerText(std::mt19937& random, int page) {
    static const char* const Accounts[] = {"Caixa",          "Bancos conta movimento", "Clientes",
                                           "Fornecedores",   "Impostos a recolher",    "Receita de vendas",
                                           "Despesas gerais"};
    std::string text = "Razão analítico — Comércio de Peças Ltda.   Página " + std::to_string(page) + "\n";
    for (int line = 0; line < 40; ++line)
        text += std::to_string(1 + random() % 28) + "/07/2015  " + Accounts[random() % 7] + "  NF " +
                std::to_string(10000 + random() % 90000) + "  " + std::to_string(random() % 9999) + "," +
                std::to_string(10 + random() % 90) + "\n";
    return text;
}

std::string ShortText(std::mt19937&, int page) {
    return "p" + std::to_string(page);
}

struct StoringCase {
    const char* name;
    std::string (*text)(std::mt19937&, int page);
    int samplePages;
    int pages;
};
QRV_ROW_PRINTS_NAME(StoringCase)

class PageDataStoring : public ::testing::TestWithParam<StoringCase> {
protected:
    Fields PageFields(int page) {
        return {"machine", "/reports/r" + std::to_string(page % 3) + ".qrp", std::to_string(page),
                GetParam().text(m_random, page)};
    }

    // Stores pages [from, to) with a writer of its own, as one run does.
    void Store(int from, int to) {
        Xapian::WritableDatabase shard(m_shard, Xapian::DB_CREATE_OR_OPEN | Xapian::DB_BACKEND_GLASS);
        archive::PageDataWriter writer(size_t(GetParam().samplePages));
        for (int page = from; page < to; ++page) {
            m_stored.push_back(PageFields(page));
            Xapian::Document document;
            writer.Put(m_stored.back(), document, shard);
            shard.add_document(document);
        }
        shard.commit();
    }

    void ExpectEveryPageReadsBack(const std::string& folder) {
        Xapian::Database shard(folder);
        archive::PageDataReader reader;
        ASSERT_EQ(shard.get_doccount(), m_stored.size());
        for (Xapian::docid page = 1; page <= shard.get_doccount(); ++page)
            ASSERT_EQ(reader.Fields(shard.get_document(page), shard), m_stored[page - 1])
                << "page " << page << " of " << folder;
    }

    std::mt19937 m_random{11};
    qrvtest::TempFolder m_folder;
    std::string m_shard = m_folder.File("shard-0");
    std::vector<Fields> m_stored;
};

TEST_P(PageDataStoring, ReadsBackInEveryRunAndOnceCompacted) {
    const StoringCase& c = GetParam();
    Store(0, c.pages);
    {
        Xapian::Database shard(m_shard);
        EXPECT_FALSE(shard.get_metadata("page-dictionary").empty());
        for (Xapian::docid page = 1; page <= Xapian::docid(c.pages); ++page) {
            Xapian::Document document = shard.get_document(page);
            std::string compressed = document.get_value(archive::CompressedPageSlot);
            EXPECT_EQ(!compressed.empty(), int(page) >= c.samplePages) << "page " << page;
            EXPECT_EQ(compressed.empty(), !document.get_data().empty()) << "page " << page;
            EXPECT_TRUE(compressed.empty() ||
                        compressed.size() < archive::PackFields(m_stored[page - 1]).size())
                << "page " << page << " was compressed into more bytes";
        }
    }
    ExpectEveryPageReadsBack(m_shard);
    Store(c.pages, c.pages + 20); // a later run, with the dictionary made before
    ExpectEveryPageReadsBack(m_shard);
    std::string compacted = m_folder.File("shard-0.1");
    Xapian::Database(m_shard).compact(compacted, Xapian::DBCOMPACT_NO_RENUMBER);
    ExpectEveryPageReadsBack(compacted);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageDataStoring,
                         ::testing::Values(StoringCase{"LedgersWithATrainedDictionary", LedgerText, 300, 400},
                                           // too little for Zstandard to train on
                                           StoringCase{"ShortPagesWithTheirTextAsDictionary", ShortText, 8,
                                                       30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Data marked as compressed that does not read back with the shard's
// dictionary: a damaged index.
struct DamagedCase {
    const char* name;
    std::string (*data)(const std::string& page);
};
QRV_ROW_PRINTS_NAME(DamagedCase)

// A frame header claiming a terabyte, then nothing.
std::string ClaimingATerabyte(const std::string&) {
    std::string header = "Z\x28\xB5\x2F\xFD\xC0";
    header += '\0'; // window
    for (int byte = 0; byte < 8; ++byte)
        header += char(byte == 5 ? 1 : 0); // 2^40, little-endian
    return header;
}

class PageDataDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PageDataDamaged, ReadsAsNothing) {
    qrvtest::TempFolder folder;
    std::mt19937 random(3);
    Fields fields{"machine", "/reports/r.qrp", "1", LedgerText(random, 1)};
    Xapian::Document page;
    {
        Xapian::WritableDatabase shard(folder.File("shard-0"), Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
        archive::PageDataWriter writer(1);
        writer.Put(fields, page, shard);
        shard.commit();
    }
    const std::string compressed = page.get_value(archive::CompressedPageSlot);
    ASSERT_EQ(compressed.front(), 'Z');
    Xapian::Database shard(folder.File("shard-0"));
    archive::PageDataReader reader;
    ASSERT_EQ(reader.Fields(page, shard), fields);
    page.add_value(archive::CompressedPageSlot, GetParam().data(compressed));
    EXPECT_EQ(reader.Fields(page, shard), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Data, PageDataDamaged,
    ::testing::Values(
        DamagedCase{"MarkAlone", [](const std::string&) { return std::string("Z"); }},
        DamagedCase{"NotAFrame", [](const std::string&) { return std::string("Zebra crossing"); }},
        DamagedCase{"CutShort", [](const std::string& page) { return page.substr(0, page.size() / 2); }},
        DamagedCase{"ABitFlipped",
                    [](const std::string& page) {
                        std::string flipped = page;
                        flipped[flipped.size() / 2] ^= 0x40;
                        return flipped;
                    }},
        DamagedCase{"ClaimingATerabyte", ClaimingATerabyte}),
    [](const auto& info) { return std::string(info.param.name); });

// A shard whose dictionary is gone cannot read its compressed pages.
TEST(PageData, ACompressedPageWithoutItsShardsDictionaryReadsAsNothing) {
    qrvtest::TempFolder folder;
    Xapian::Document page;
    {
        Xapian::WritableDatabase shard(folder.File("shard-0"), Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
        archive::PageDataWriter writer(1);
        writer.Put({"machine", "/reports/r.qrp", "1", "text of the page"}, page, shard);
        shard.commit();
    }
    ASSERT_FALSE(page.get_value(archive::CompressedPageSlot).empty());
    Xapian::WritableDatabase other(folder.File("shard-1"), Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
    archive::PageDataReader reader;
    EXPECT_EQ(reader.Fields(page, other), std::nullopt);
}

} // namespace
} // namespace archivetest
