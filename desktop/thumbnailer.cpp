// corvanta-thumbnailer: the picture file managers show for a saved report,
// page 1 fitted into a square, written as PNG. Run by the desktop's thumbnail
// service through the .thumbnailer file:
//
//   corvanta-thumbnailer [-s SIZE] INPUT OUTPUT.png
//
// INPUT is a path or a file:// URI. The PNG is written whole or not at all.
// Exit 0 when written, 1 when the report cannot be read or the picture not
// written (said on stderr with the file), 2 on wrong usage.

#include "desktop/page_thumbnail.h"
#include "document/report_document.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int DefaultSize = 256;

struct Arguments {
    int size = DefaultSize;
    std::string input, output;
};

int Usage() {
    std::fprintf(stderr, "usage: corvanta-thumbnailer [-s SIZE] INPUT OUTPUT.png\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-s" && i + 1 < argc) {
            char* end = nullptr;
            const long size = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || size <= 0)
                return false;
            arguments.size = int(std::min<long>(size, desktop::LargestThumbnail));
        } else {
            files.push_back(word);
        }
    }
    if (files.size() != 2)
        return false;
    arguments.input = files[0];
    arguments.output = files[1];
    return true;
}

// A file:// URI as the local path it names; anything else as it stands.
std::string LocalPath(const std::string& input) {
    if (input.rfind("file://", 0) != 0)
        return input;
    return QFile::encodeName(QUrl(QString::fromUtf8(input.c_str())).toLocalFile()).toStdString();
}

int Fail(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "corvanta-thumbnailer: %s: %s\n", file.c_str(), message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    // Drawing text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication application(argc, argv);

    const std::string input = LocalPath(arguments.input);
    QImage picture;
    try {
        const std::unique_ptr<document::ReportDocument> document = document::ReportDocument::Open(input);
        picture = desktop::PageThumbnail(*document, 1, arguments.size);
    } catch (const std::exception& error) {
        return Fail(input, error.what());
    }
    QSaveFile file(QFile::decodeName(arguments.output.c_str()));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return Fail(arguments.output, "cannot write the picture: " + file.errorString().toStdString());
    return 0;
}
