#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace stage {

// The developer log: debug lines that users never see. Lines go to standard
// error unless a sink is installed (tests capture them that way).
class Log {
public:
    using Sink = std::function<void(const QString&)>;

    static void debug(const QString& line);
    // Installs a sink and returns the previous one (empty = standard error).
    static Sink setSink(Sink sink);
};

// Captures every debug line while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& fragment) const;
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    Log::Sink m_previous;
};

} // namespace stage
