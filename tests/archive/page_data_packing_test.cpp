// A page's entry in the Xapian index, deflated with its shard's dictionary:
// it comes back as it went in, an entry stored before the shard had a
// dictionary is read as it is, and an entry that is damaged (cut short,
// naming a dictionary the shard lacks, inflating to more than a page holds)
// is refused instead of read as a page.

#include "archive/packed_fields.h"
#include "archive/page_data_packing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace archivetest {
namespace {

std::string Entry(int page, const std::string& text) {
    return archive::PackFields({"vm7", "/reports/0001/report-000012.qrp", std::to_string(page), text});
}

std::string Dictionary() {
    std::string entries;
    for (int page = 1; archive::PageDictionary(entries).empty(); ++page)
        entries +=
            Entry(page, "Statement of Account 2015 - Empresa Brandao Ltda\nDate  Reference  Amount\n" +
                            std::to_string(page * 7919) + " Goiania/GO  saldo anterior  R$ 1.234,56\n");
    return archive::PageDictionary(entries);
}

TEST(PageDataPacking, EntriesComeBackAsTheyWentIn) {
    archive::PageDataPacker packer(Dictionary());
    std::map<std::string, std::string> dictionaries{{packer.Name(), packer.Dictionary()}};
    for (const std::string& entry :
         {Entry(3, "Statement of Account 2016 - Empresa Brandao Ltda\nsaldo R$ 9,99"), Entry(1, ""),
          Entry(250, std::string(300000, 'x')), std::string("\0\xff\x01 binary", 11)}) {
        std::string packed = packer.Pack(entry);
        EXPECT_EQ(archive::UnpackPageData(packed, dictionaries), entry);
        EXPECT_TRUE(entry.size() < 100 || packed.size() < entry.size() / 2) << packed.size();
    }
    EXPECT_EQ(archive::UnpackPageData(Entry(9, "as it was stored"), {}), Entry(9, "as it was stored"));
}

struct DamagedEntry {
    const char* name;
    std::function<std::string(const std::string& packed, const std::string& dictionaryName)> damage;
};

class DamagedPageData : public testing::TestWithParam<DamagedEntry> {};

TEST_P(DamagedPageData, IsRefused) {
    archive::PageDataPacker packer(Dictionary());
    std::map<std::string, std::string> dictionaries{{packer.Name(), packer.Dictionary()}};
    std::string packed = packer.Pack(Entry(3, "Statement of Account 2016 - Empresa Brandao Ltda"));
    EXPECT_EQ(archive::UnpackPageData(GetParam().damage(packed, packer.Name()), dictionaries), std::nullopt);
}

std::string BombFor(const std::string& dictionaryName) {
    archive::PageDataPacker packer(Dictionary());
    std::string bomb = packer.Pack(std::string(2 * 1024 * 1024, 'a')); // deflates to a few KiB
    return "Z" + dictionaryName + bomb.substr(bomb.find(':'));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedPageData,
    testing::Values(DamagedEntry{"CutShort", [](const std::string& p,
                                                const std::string&) { return p.substr(0, p.size() - 5); }},
                    DamagedEntry{"WithBytesAfterTheStream",
                                 [](const std::string& p, const std::string&) { return p + "more"; }},
                    DamagedEntry{"NamingAnotherDictionary",
                                 [](const std::string& p, const std::string& name) {
                                     return "Z0123456789abcdef" + p.substr(1 + name.size());
                                 }},
                    DamagedEntry{"WithoutAName",
                                 [](const std::string&, const std::string&) { return std::string("Z"); }},
                    DamagedEntry{"ScrambledStream",
                                 [](const std::string& p, const std::string& name) {
                                     std::string scrambled = p;
                                     for (size_t at = name.size() + 2; at < scrambled.size(); at += 3)
                                         scrambled[at] = char(scrambled[at] ^ 0x5a);
                                     return scrambled;
                                 }},
                    DamagedEntry{"InflatingToMoreThanAPageHolds",
                                 [](const std::string&, const std::string& name) { return BombFor(name); }}),
    [](const testing::TestParamInfo<DamagedEntry>& info) { return std::string(info.param.name); });

} // namespace
} // namespace archivetest
