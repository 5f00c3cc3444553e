#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <vector>

// The real program run headless, as an outside check would run it.
struct HeadlessRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// A script, when given, is read from standard input.
inline HeadlessRun runHeadless(const QStringList& arguments, const QByteArray& script = {})
{
    QProcess program;
    QStringList all = QStringList { QStringLiteral("--headless") } + arguments;
    if (!script.isEmpty())
        all << QStringLiteral("--script") << QStringLiteral("-");
    program.start(QStringLiteral(BUMBLEKIN_EXECUTABLE), all);
    if (!script.isEmpty())
        program.write(script);
    program.closeWriteChannel();
    HeadlessRun run;
    if (!program.waitForFinished(60000))
        return run;
    run.exitCode = program.exitCode();
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Every object of a display tree dump, depth first.
inline void collect(const QJsonObject& node, std::vector<QJsonObject>& out)
{
    out.push_back(node);
    for (const auto& child : node.value(QStringLiteral("children")).toArray())
        collect(child.toObject(), out);
}

inline std::vector<QJsonObject> treeObjects(const QString& path)
{
    std::vector<QJsonObject> objects;
    QFile dump(path);
    if (dump.open(QIODevice::ReadOnly))
        collect(QJsonDocument::fromJson(dump.readAll()).object(), objects);
    return objects;
}
