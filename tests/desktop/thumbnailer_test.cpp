// The thumbnailer as the desktop's thumbnail service runs it: the Exec line
// of the installed .thumbnailer file, its %s, %i and %o filled in, run with
// the built program first on PATH. A report gives a PNG of page 1 fitted into
// the square; a file that cannot be read gives exit 1, a message naming it,
// and no picture (an older picture at that place is left as it was).
#include "tests/support/emf_builder.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using qrvtest::TempFolder;

// A page of the given size with a black box over its top-left quarter.
std::vector<uint8_t> PageWithBox(int32_t widthMm, int32_t heightMm) {
    const int32_t right = int32_t(std::lround(widthMm / 25.4 * 300)) / 2,
                  bottom = int32_t(std::lround(heightMm / 25.4 * 300)) / 2;
    return qrvtest::BlackShapesPage(widthMm, heightMm,
                                    {{qrvtest::BlackShape::Kind::Rectangle, {0, 0, right, bottom}}});
}

// The value of key in a desktop key file (QSettings reads ';' as a comment).
std::string EntryValue(const char* file, const std::string& key) {
    QFile entry(QString::fromUtf8(file));
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith(QByteArray::fromStdString(key + "=")))
            return line.mid(int(key.size()) + 1).toStdString();
    return {};
}

struct ThumbnailRun {
    int status = -1;
    std::string err;
};

// Runs the Exec line of the .thumbnailer file for input and output.
ThumbnailRun RunExecLine(const QString& input, const QString& output, int size) {
    const QString exec = QString::fromStdString(EntryValue(QRV_THUMBNAILER_ENTRY, "Exec"));
    QStringList words = exec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word.replace(QStringLiteral("%s"), QString::number(size))
            .replace(QStringLiteral("%i"), input)
            .replace(QStringLiteral("%o"), output);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       QStringLiteral(QRV_THUMBNAILER_DIR ":") + environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
    const QString program = QStringLiteral(QRV_THUMBNAILER_DIR "/") + words.takeFirst();
    process.start(program, words);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

// The thumbnailer serves the type the desktop entry opens.
TEST(ThumbnailerEntry, NamesTheProgramAndTheViewersType) {
    EXPECT_EQ(EntryValue(QRV_THUMBNAILER_ENTRY, "TryExec"), "corvanta-thumbnailer");
    EXPECT_EQ(EntryValue(QRV_THUMBNAILER_ENTRY, "MimeType"), EntryValue(QRV_DESKTOP_ENTRY, "MimeType"));
}

struct PictureCase {
    const char* name;
    int32_t widthMm, heightMm;
    bool asUri;
    QSize expected;
};
QRV_ROW_PRINTS_NAME(PictureCase)

class Picture : public testing::TestWithParam<PictureCase> {};

TEST_P(Picture, IsPageOneFittedIntoTheSquare) {
    const PictureCase& c = GetParam();
    TempFolder folder;
    qrvtest::WriteFile(folder.File("report.qrp"),
                       qrvtest::BuildQrp(qrvtest::ReportOfPages(
                           {PageWithBox(c.widthMm, c.heightMm), PageWithBox(100, 100)}, false)));
    const QString report = QString::fromStdString(folder.File("report.qrp"));
    const QString input = c.asUri ? QUrl::fromLocalFile(report).toString() : report;
    const QString output = QString::fromStdString(folder.File("thumbnail.png"));
    const ThumbnailRun run = RunExecLine(input, output, 128);
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage picture(output);
    ASSERT_EQ(picture.size(), c.expected);
    // The box covers the top-left quarter: dark there, white in the other corner.
    EXPECT_LT(qGray(picture.pixel(picture.width() / 4, picture.height() / 4)), 64);
    EXPECT_EQ(qGray(picture.pixel(picture.width() * 3 / 4, picture.height() * 3 / 4)), 255);
}

INSTANTIATE_TEST_SUITE_P(Thumbnailer, Picture,
                         testing::Values(PictureCase{"A4Portrait", 210, 297, false, {91, 128}},
                                         PictureCase{"A4Landscape", 297, 210, false, {128, 91}},
                                         PictureCase{"GivenAsUri", 210, 297, true, {91, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<void(const TempFolder&)> make; // writes report.qrp, or not
};
QRV_ROW_PRINTS_NAME(RefusedCase)

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhichFileAndLeavesNoPicture) {
    TempFolder folder;
    GetParam().make(folder);
    const std::string output = folder.File("thumbnail.png");
    qrvtest::WriteFile(output, {'o', 'l', 'd'});
    const ThumbnailRun run =
        RunExecLine(QString::fromStdString(folder.File("report.qrp")), QString::fromStdString(output), 128);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(folder.File("report.qrp")), std::string::npos) << run.err;
    EXPECT_EQ(qrvtest::ReadFile(output), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(
    Thumbnailer, Refused,
    testing::Values(RefusedCase{"Missing", [](const TempFolder&) {}},
                    RefusedCase{"TooShort",
                                [](const TempFolder& folder) {
                                    qrvtest::WriteFile(folder.File("report.qrp"), {1, 2, 3});
                                }},
                    RefusedCase{"PageDamaged",
                                [](const TempFolder& folder) {
                                    std::vector<uint8_t> bytes = qrvtest::BuildQrp(
                                        qrvtest::ReportOfPages({PageWithBox(210, 297)}, false));
                                    bytes.resize(bytes.size() - 60);
                                    qrvtest::WriteFile(folder.File("report.qrp"), bytes);
                                }},
                    RefusedCase{"NoPages",
                                [](const TempFolder& folder) {
                                    qrvtest::WriteFile(folder.File("report.qrp"),
                                                       qrvtest::BuildQrp(qrvtest::ReportOfPages({}, false)));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
