#include "stage/core/Log.h"

#include <QStringList>
#include <cstdio>

namespace stage {

namespace {
Log::Sink& sink()
{
    static Log::Sink s;
    return s;
}
}

void Log::debug(const QString& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

Log::Sink Log::setSink(Sink newSink)
{
    Sink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

LogCapture::LogCapture()
    : m_previous(Log::setSink([this](const QString& line) { m_lines.append(line); }))
{
}

LogCapture::~LogCapture()
{
    Log::setSink(std::move(m_previous));
}

bool LogCapture::contains(const QString& fragment) const
{
    for (const QString& line : m_lines)
        if (line.contains(fragment))
            return true;
    return false;
}

} // namespace stage
