/*
 * Turns hand-offs into text lines, each with a fixed prefix that names its kind. The methods only
 * build the line; writeLine is the one place that touches the stream, so a line break inside a
 * URL, name or detail is flattened there, and the flush happens there too.
 */
#include "shell/headless/HeadlessOutput.h"

namespace headless {

HeadlessOutput::HeadlessOutput(std::ostream& stream)
    : m_stream(stream)
{
}

void HeadlessOutput::openUrl(const QString& url)
{
    writeLine(QStringLiteral("open-url ") + url);
}

void HeadlessOutput::webView(const QString& url)
{
    writeLine(QStringLiteral("web-view ") + url);
}

void HeadlessOutput::analyticsScreenView(const QString& name)
{
    writeLine(QStringLiteral("analytics screenview ") + name);
}

void HeadlessOutput::analyticsEvent(const QString& category, const QString& action)
{
    writeLine(QStringLiteral("analytics event %1 | %2").arg(category, action));
}

void HeadlessOutput::facebook(const QString& call, const QString& details)
{
    writeLine(details.isEmpty() ? QStringLiteral("facebook ") + call : QStringLiteral("facebook %1 %2").arg(call, details));
}

void HeadlessOutput::writeLine(const QString& line)
{
    QString oneLine = line;
    // The pair goes first so that a Windows line break becomes one space, not two.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_stream << oneLine.toStdString() << std::endl;
}

} // namespace headless
