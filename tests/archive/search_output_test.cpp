// What qrptool index and search print about the reports they meet, on every
// store: nothing a page holds or a file is named reaches the terminal as a
// control sequence or fakes a mark, a name that is not UTF-8 can be had
// again from --json, lost pages come as ranges, and text left out of the
// index is reported.

#include "tests/archive/archive_fixtures.h"
#include "tests/archive/archive_scenario.h"
#include "tests/support/qrp_builder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>

namespace archivetest {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Whether text holds a control character other than the line breaks.
bool HasControl(const std::string& text) {
    return std::any_of(
        text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F; });
}

} // namespace

TEST_P(ArchiveScenario, SearchShowsNamesAndTextSafelyAndMarksOnlyTheWordsFound) {
    std::filesystem::create_directories(m_folder.File("tree"));
    qrvtest::WriteFile(m_folder.File("tree/bill\x1b[2J.qrp"),
                       TextReport({{"Total \x01"
                                    "fake\x02 \x1b]0;owned\x07 zebra"}}));
    auto index = Qrptool("index " + Db() + " tree");
    ASSERT_EQ(index.status, 0) << index.err;

    auto plain = Qrptool("search " + Db() + " zebra");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(HasControl(plain.out)) << plain.out;
    EXPECT_TRUE(plain.out.starts_with(m_folder.File("tree/bill\\x1b[2J.qrp:1: "))) << plain.out;
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '['), 2)
        << plain.out; // the name's and the hit's
    EXPECT_TRUE(Contains(plain.out, "[zebra]")) << plain.out;

    auto json = Qrptool("search --json " + Db() + " zebra");
    ASSERT_EQ(json.status, 0) << json.err;
    QJsonObject hit = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(QJsonDocument(hit["found"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              "[\"zebra\"]");
    EXPECT_FALSE(Contains(hit["snippet"].toString().toStdString(), "\x01"));
}

// A name with a Latin-1 byte, as copies from old Windows shares have.
TEST_P(ArchiveScenario, SearchGivesANameThatIsNotUtf8AsItsBytes) {
    std::filesystem::create_directories(m_folder.File("tree"));
    const std::string name = "tree/caf\xe9.qrp";
    qrvtest::WriteFile(m_folder.File(name), TextReport({{"zebra"}}));
    auto index = Qrptool("index " + Db() + " tree");
    ASSERT_EQ(index.status, 0) << index.err;

    auto plain = Qrptool("search " + Db() + " zebra");
    EXPECT_TRUE(plain.out.starts_with(m_folder.File("tree/caf\\xe9.qrp:1: "))) << plain.out;
    auto json = Qrptool("search --json " + Db() + " zebra");
    ASSERT_EQ(json.status, 0) << json.err;
    QJsonObject hit = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_FALSE(hit.contains("file"));
    EXPECT_EQ(QByteArray::fromBase64(hit["file_base64"].toString().toLatin1()).toStdString(),
              m_folder.File(name));
}

TEST_P(ArchiveScenario, LostPagesAreRangesAndCutTextIsReported) {
    std::filesystem::create_directories(m_folder.File("tree"));
    qrvtest::QrpRecipe lost;
    lost.pages = {TextPage({"zebra one"}), TextPage({"zebra two"}), TextPage({"zebra three"})};
    lost.pageTotal = 8; // pages 4 to 8 cannot be found
    qrvtest::WriteFile(m_folder.File("tree/lost.qrp"), qrvtest::BuildQrp(lost));
    PageLines long_(3000, std::string(100, 'w'));
    qrvtest::WriteFile(m_folder.File("tree/long.qrp"), TextReport({{"short"}, long_}));

    auto index = Qrptool("index " + Db() + " tree");
    EXPECT_TRUE(Contains(index.err, "/tree/lost.qrp: pages lost: 4-8 (the other pages are indexed)\n"))
        << index.err;
    EXPECT_TRUE(Contains(index.err, "/tree/long.qrp: text past the first 256 KiB of a page is not indexed "
                                    "(pages 2)\n"))
        << index.err;
    auto stats = Qrptool("index --stats " + Db());
    EXPECT_TRUE(Contains(stats.out, "/tree/lost.qrp: pages lost: 4-8\n")) << stats.out;
}

} // namespace archivetest
