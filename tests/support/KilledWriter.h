#pragma once

#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <optional>

// Runs a writer that prints a number after each save it has made, kills it a
// few random milliseconds after its first line, and gives the last number it
// printed (0 for none); none when it could not be started.
inline std::optional<long> killWriterMidSave(const QString& program, const QStringList& arguments)
{
    QProcess writer;
    writer.start(program, arguments);
    if (!writer.waitForStarted())
        return std::nullopt;
    writer.waitForReadyRead(5000);
    QThread::msleep(QRandomGenerator::global()->bounded(5, 60));
    writer.kill();
    writer.waitForFinished();
    long printed = 0;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            printed = line.trimmed().toLong();
    return printed;
}
