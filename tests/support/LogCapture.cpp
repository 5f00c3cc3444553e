/*
 * Collects Qt's log messages in the newest living capture. Each capture remembers the capture and
 * handler it replaces and puts both back when destroyed, so nested ones must go in reverse order.
 * One mutex guards the current capture and the message lists.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>

namespace {
// Painting runs on a pool thread, so Qt may report from there.
std::mutex g_mutex;
LogCapture* g_current = nullptr;
}

LogCapture::LogCapture()
{
    std::lock_guard lock(g_mutex);
    m_previousCapture = g_current;
    g_current = this;
    m_previousHandler = qInstallMessageHandler(&LogCapture::capture);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(g_mutex);
    qInstallMessageHandler(m_previousHandler);
    g_current = m_previousCapture;
}

void LogCapture::capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(g_mutex);
    // With no capture left, a message that still arrives here is dropped.
    if (g_current)
        g_current->m_messages.push_back({ type, QString::fromUtf8(context.category ? context.category : "default"), text });
}

QStringList LogCapture::lines() const
{
    std::lock_guard lock(g_mutex);
    QStringList lines;
    for (const Message& message : m_messages)
        lines.append(message.text);
    return lines;
}

std::vector<LogCapture::Message> LogCapture::messages() const
{
    std::lock_guard lock(g_mutex);
    return m_messages;
}

bool LogCapture::contains(const QString& fragment) const
{
    // lines() takes the lock itself. Locking here as well would deadlock, since std::mutex is not
    // recursive.
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(), [&fragment](const QString& line) { return line.contains(fragment); });
}

void LogCapture::clear()
{
    std::lock_guard lock(g_mutex);
    m_messages.clear();
}
