// The art loader must refuse or read any bytes, and build what it read, without crashing.
#include "FuzzSupport.h"

#include "stage/assets/ArtBuilder.h"
#include "stage/assets/ArtParser.h"
#include "stage/assets/AssetLibrary.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Fontconfig keeps its caches until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const bool artFolderSet = [] {
        // Placed classes and image files resolve against a folder that holds none.
        stage::AssetLibrary::setArtFolder(QStringLiteral("/nonexistent-art-folder"));
        return true;
    }();
    (void)artFolderSet;
    try {
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const stage::ArtDocument document = stage::ArtParser::parse(bytes, QStringLiteral("Fuzz.svg"), stage::AssetLibrary::artFolder());
        auto clip = stage::ArtBuilder::build(document);
        for (int frame = 1; frame <= clip->totalFrames(); ++frame)
            clip->gotoAndStop(frame);
        (void)clip->getBounds(clip.get());
    } catch (const std::runtime_error&) {
        // Refusing a file is a right answer.
    }
    return 0;
}
