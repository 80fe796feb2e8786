// The saved-report MIME type, installed into a temporary data home the way a
// desktop finds it, and asked about through Qt's MIME database (what KDE and
// the viewer's own dialogs use) and through GIO (what GNOME uses). A report
// of either header layout must be known by its content under a name that says
// nothing; files that carry only part of the signature must not be claimed.

#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>

using namespace platform;
using namespace emf;

namespace {

using qrvtest::BuildEmf;
using qrvtest::BuildQrp;
using qrvtest::QrpRecipe;
using Bytes = std::vector<uint8_t>;

constexpr const char* ReportType = "application/x-corvanta-report";
constexpr const char* UnknownType = "application/octet-stream";

Bytes Report(int32_t headerLength, bool compress = false) {
    QrpRecipe qrp;
    qrp.headerLength = headerLength;
    qrp.compress = compress;
    qrp.pages = {BuildEmf(), BuildEmf()};
    return BuildQrp(qrp);
}

Bytes Changed(Bytes bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

struct MimeCase {
    const char* name;
    const char* fileName;
    std::function<Bytes()> bytes;
    const char* expected;
};

const MimeCase MimeCases[] = {
    {"Layout128ByContent", "report.bin", [] { return Report(128); }, ReportType},
    {"Layout124ByContent", "report.bin", [] { return Report(124); }, ReportType},
    {"Layout128WithoutName", "report", [] { return Report(128); }, ReportType},
    // The record type and the signature must both match, at one layout's offsets.
    {"RecordTypeNotHeader", "report.bin", [] { return Changed(Report(128), 136, 2); }, UnknownType},
    {"SignatureBroken", "report.bin", [] { return Changed(Report(128), 177, 'X'); }, UnknownType},
    {"OlderLayoutSignatureBroken", "report.bin", [] { return Changed(Report(124), 173, 'X'); }, UnknownType},
    // A page on its own is an EMF, not a report.
    {"PlainEmfStaysEmf", "page.bin", [] { return BuildEmf(); }, "image/emf"},
    // Compressed pages hide the signature: the name alone tells, in any case.
    {"CompressedByUpperCaseName", "RELATORIO.QRP", [] { return Report(128, true); }, ReportType},
    {"CompressedByLowerCaseName", "relatorio.qrp", [] { return Report(128, true); }, ReportType},
};

// The data home holding only the report's MIME definition, compiled into a
// cache when update-mime-database is there (Qt also reads the XML itself).
class MimeHome {
public:
    MimeHome() {
        // Read by QStandardPaths and inherited by update-mime-database and
        // GIO; the system's data folders stay in XDG_DATA_DIRS, as on a desktop.
        setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        const QString packages = QString::fromStdString(m_home.Path()) + "/mime/packages";
        m_ready = QDir().mkpath(packages) &&
                  QFile::copy(QStringLiteral(QRV_MIME_DEFINITION), packages + "/definition.xml");
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (m_ready && !tool.isEmpty()) {
            QProcess update;
            update.start(tool, {QString::fromStdString(m_home.Path()) + "/mime"});
            m_ready = update.waitForFinished(60000) && update.exitCode() == 0;
            m_updateOutput = update.readAllStandardOutput() + update.readAllStandardError();
            m_cacheBuilt = m_ready;
        }
    }
    bool Ready() const { return m_ready; }
    bool CacheBuilt() const { return m_cacheBuilt; }
    const QByteArray& UpdateOutput() const { return m_updateOutput; }
    std::string File(const char* name) const { return m_home.File(name); }

private:
    qrvtest::TempFolder m_home;
    bool m_ready = false;
    bool m_cacheBuilt = false;
    QByteArray m_updateOutput;
};

MimeHome& Home() {
    static MimeHome home;
    return home;
}

QString QtType(const std::string& path) {
    return QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name();
}

QString GioType(const std::string& path) {
    QProcess gio;
    gio.setProgram(QStandardPaths::findExecutable(QStringLiteral("gio")));
    gio.setArguments({"info", "-a", "standard::content-type", QString::fromStdString(path)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    gio.setProcessEnvironment(environment);
    gio.start();
    if (!gio.waitForFinished(30000) || gio.exitCode() != 0)
        return QStringLiteral("(gio failed)");
    const QString key = QStringLiteral("standard::content-type:");
    for (const QString& line : QString::fromUtf8(gio.readAllStandardOutput()).split(u'\n'))
        if (line.trimmed().startsWith(key))
            return line.trimmed().mid(key.size()).trimmed();
    return QStringLiteral("(no content type)");
}

struct Reader {
    const char* name;
    QString (*query)(const std::string& path);
    bool needsCache; // GIO reads only the compiled database
    const char* program;
};

const Reader Readers[] = {
    {"Qt", QtType, false, nullptr},
    {"Gio", GioType, true, "gio"},
};

QRV_ROW_PRINTS_NAME(Reader)

QRV_ROW_PRINTS_NAME(MimeCase)

class MimeTypeTest : public testing::TestWithParam<std::tuple<Reader, MimeCase>> {};

TEST_P(MimeTypeTest, FileIsKnownAsExpected) {
    const auto& [reader, mimeCase] = GetParam();
    ASSERT_TRUE(Home().Ready()) << "cannot install the MIME definition";
    if (reader.needsCache && !Home().CacheBuilt())
        GTEST_SKIP() << "update-mime-database is not installed";
    if (reader.program && QStandardPaths::findExecutable(QString::fromLatin1(reader.program)).isEmpty())
        GTEST_SKIP() << reader.program << " is not installed";

    const std::string path = Home().File(mimeCase.fileName);
    qrvtest::WriteFile(path, mimeCase.bytes());
    EXPECT_EQ(reader.query(path).toStdString(), mimeCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Readers, MimeTypeTest,
                         testing::Combine(testing::ValuesIn(Readers), testing::ValuesIn(MimeCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(MimeDefinitionTest, CompilesWithoutWarnings) {
    ASSERT_TRUE(Home().Ready()) << "cannot install the MIME definition";
    if (!Home().CacheBuilt())
        GTEST_SKIP() << "update-mime-database is not installed";
    EXPECT_EQ(Home().UpdateOutput().toStdString(), "");
}

} // namespace
