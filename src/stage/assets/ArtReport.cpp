/*
 * Gathers remarks about one art file, drops repeats, and hands them to the debug log in order of
 * first appearance when flush() is called.
 */
#include "stage/assets/ArtReport.h"

#include "stage/core/Log.h"

namespace stage {

void ArtReport::unsupported(const QString& feature)
{
    note(QStringLiteral("unsupported ") + feature);
}

void ArtReport::note(const QString& text)
{
    if (!m_notes.contains(text))
        m_notes.append(text);
}

QString ArtReport::line(const QString& text) const
{
    return QStringLiteral("art %1: %2").arg(m_fileName, text);
}

void ArtReport::flush()
{
    for (const QString& text : std::as_const(m_notes))
        Log::debug(artLog(), line(text));
    // Emptied so a second flush does not repeat them.
    m_notes.clear();
}

} // namespace stage
