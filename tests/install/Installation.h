#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What a program said and how it ended.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};

// Runs a program to its end (at most a minute), its standard error with its output.
inline ProgramRun runToEnd(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        run.output = process.errorString() + QString::fromUtf8(process.readAll());
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// The build installed by `cmake --install` into a prefix of its own, as a
// packager or a user would install it: once per test program, removed at its end.
class Installation {
public:
    static const Installation& get()
    {
        static const Installation installation;
        return installation;
    }

    bool installed() const { return m_run.exitCode == 0; }
    const QString& log() const { return m_run.output; }
    QString prefix() const { return m_prefix.path(); }

    // Paths under the prefix, in the folders GNUInstallDirs names.
    QString program() const { return under(BUMBLEKIN_INSTALL_BINDIR, QStringLiteral("bumblekin")); }
    QString data(const QString& path) const { return under(BUMBLEKIN_INSTALL_DATADIR, path); }
    QString webEngineLibrary() const { return under(BUMBLEKIN_INSTALL_LIBDIR, QStringLiteral("bumblekin/libbumblekin_webengine.so")); }
    QString cameraLibrary() const { return under(BUMBLEKIN_INSTALL_LIBDIR, QStringLiteral("bumblekin/libbumblekin_camera.so")); }

private:
    Installation()
        : m_run(runToEnd(QStringLiteral(BUMBLEKIN_CMAKE), { QStringLiteral("--install"), QStringLiteral(BUMBLEKIN_BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path() }))
    {
    }

    QString under(const char* folder, const QString& path) const { return QDir(QDir(prefix()).filePath(QString::fromUtf8(folder))).filePath(path); }

    QTemporaryDir m_prefix;
    ProgramRun m_run;
};
