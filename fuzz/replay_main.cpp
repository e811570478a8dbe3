// Runs a fuzz target over the files named on the command line, and the files in the folders
// named there, without libFuzzer: the ordinary test run (and its sanitizer run) replays every
// seed and every input that once made a target fail. A missing folder holds nothing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray input = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()),
                           std::size_t(input.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString place = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(place).isDir()) {
            for (const QString& name : QDir(place).entryList(QDir::Files, QDir::Name))
                files << QDir(place).filePath(name);
        } else if (QFileInfo::exists(place)) {
            files << place;
        }
        for (const QString& path : files) {
            if (!replay(path))
                return 1;
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
