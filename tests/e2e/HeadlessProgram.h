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

// The program with exactly these arguments; a script, when given, goes to
// its standard input.
inline HeadlessRun runProgram(const QStringList& arguments, const QByteArray& script = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BUMBLEKIN_EXECUTABLE), arguments);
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

// A script, when given, is read from standard input.
inline HeadlessRun runHeadless(const QStringList& arguments, const QByteArray& script = {})
{
    QStringList all = QStringList { QStringLiteral("--headless") } + arguments;
    if (!script.isEmpty())
        all << QStringLiteral("--script") << QStringLiteral("-");
    return runProgram(all, script);
}

// What the program reported after a prefix, on each line of its output that starts with it.
inline QStringList reported(const HeadlessRun& run, const QString& prefix)
{
    QStringList out;
    for (const QString& line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    return out;
}

// As on a machine without any display: the window could not open there.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    return environment;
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
