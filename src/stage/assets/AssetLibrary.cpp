/*
 * Turns an art class name into a display tree. create() checks the stack of classes under
 * construction, document() takes the parsed SVG from the cache or reads and parses it, and
 * ArtBuilder makes the tree. Folder, cache and stack sit together in one Library service of the
 * current Runtime, so setArtFolder() has to come before the first lookup. Failures found here go
 * through fail(), which logs the message and throws it.
 */
#include "stage/assets/AssetLibrary.h"

#include "stage/assets/ArtBuilder.h"
#include "stage/assets/ArtClassName.h"
#include "stage/assets/ArtParser.h"
#include "stage/core/Log.h"
#include "stage/core/Runtime.h"
#include "stage/platform/FileReader.h"
#include "stage/platform/XmlReader.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <stdexcept>

namespace stage {

namespace {

constexpr int kMaxUseNesting = 16;

struct Library {
    QString folder;
    // Parsed once per class; shared so a create() in progress keeps its description.
    QHash<QString, std::shared_ptr<const ArtDocument>> documents;
    // The classes being built right now, outermost first: a <use> cycle shows up here.
    QStringList building;
};

Library& library()
{
    return Runtime::current().service<Library>();
}

[[noreturn]] void fail(const QString& message)
{
    Log::debug(artLog(), message);
    throw std::runtime_error(message.toStdString());
}

QString pathOf(const QString& className)
{
    return QDir(library().folder).filePath(className + QStringLiteral(".svg"));
}

} // namespace

void AssetLibrary::setArtFolder(const QString& folder)
{
    library().folder = folder;
    library().documents.clear();
}

const QString& AssetLibrary::artFolder()
{
    return library().folder;
}

std::shared_ptr<const ArtDocument> AssetLibrary::document(const QString& className)
{
    Library& lib = library();
    if (const auto found = lib.documents.constFind(className); found != lib.documents.cend())
        return *found;
    const QString notFound = QStringLiteral("art class not found: ") + className;
    // The name is checked before it becomes part of a file path; a bad one gets the same message
    // as a missing file.
    if (!ArtClassName::isValid(className))
        fail(notFound);
    const FileReader::Result file = FileReader::read(pathOf(className), XmlReader::kMaxBytes, FileReader::Links::Follow);
    if (file.status == FileReader::Status::Missing || file.status == FileReader::Status::Unreadable)
        fail(notFound);
    if (file.status == FileReader::Status::TooLarge)
        fail(QStringLiteral("art %1.svg: %2").arg(className, file.error));
    // The cache is filled after a successful parse, so a file that failed is read again on the
    // next request.
    try {
        auto parsed = std::make_shared<const ArtDocument>(ArtParser::parse(file.bytes, className + QStringLiteral(".svg"), lib.folder));
        lib.documents.insert(className, parsed);
        return parsed;
    } catch (const std::runtime_error& e) {
        fail(QString::fromStdString(e.what()));
    }
}

std::shared_ptr<MovieClip> AssetLibrary::create(const QString& className)
{
    Library& lib = library();
    // With A and B under construction, a request for A is refused with the chain "A > B > A".
    if (lib.building.contains(className))
        fail(QStringLiteral("art %1.svg: <use> places %1 inside itself (%2)").arg(className, (lib.building + QStringList { className }).join(QStringLiteral(" > "))));
    if (lib.building.size() >= kMaxUseNesting)
        fail(QStringLiteral("art %1.svg: <use> nests deeper than %2 classes").arg(lib.building.front()).arg(kMaxUseNesting));

    // Loaded before the name goes on the stack, so a failed load leaves the stack as it was.
    const std::shared_ptr<const ArtDocument> description = document(className);
    lib.building.append(className);
    // Takes the name off again on return and on an exception; a name left behind would make the
    // next create() of that class look like a cycle.
    struct Unwind {
        ~Unwind() { library().building.removeLast(); }
    } unwind;
    return ArtBuilder::build(*description);
}

QSizeF AssetLibrary::designSize(const QString& className)
{
    return document(className)->designSize;
}

} // namespace stage
