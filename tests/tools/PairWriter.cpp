// Writes a pair of files over and over in the folder given as argument, both
// holding the same number, printing each number once its write has returned.
// Tests kill it mid-write.
#include "stage/platform/AtomicFilePair.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // About a photo's size and a thumbnail's.
    const QByteArray photo(200 * 1024, 'p');
    const QByteArray thumbnail(20 * 1024, 't');
    for (long i = 1;; ++i) {
        const QByteArray number = QByteArray::number(static_cast<qlonglong>(i)) + '\n';
        if (!stage::AtomicFilePair::write(folder, { QStringLiteral("image1.jpg"), number + photo }, { QStringLiteral("thumbnail1.jpg"), number + thumbnail }))
            return 1;
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
}
