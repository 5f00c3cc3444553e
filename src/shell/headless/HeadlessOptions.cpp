#include "shell/headless/HeadlessOptions.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace headless {

namespace {

const QString NowFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

HeadlessOptions::Error badValue(const QString& option, const QString& expected, const QString& value)
{
    return HeadlessOptions::Error(QStringLiteral("%1 expects %2, got '%3'").arg(option, expected, value));
}

QSize parseSize(const QString& value)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const auto match = pattern.match(value);
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.isEmpty())
        throw badValue(QStringLiteral("--size"), QStringLiteral("WxH"), value);
    return size;
}

QDateTime parseNow(const QString& value)
{
    // Strict: the format must match in full and the time must exist locally
    // (a time skipped by a daylight-saving change does not).
    const QDateTime now = QDateTime::fromString(value, NowFormat);
    if (!now.isValid() || now.toString(NowFormat) != value)
        throw badValue(QStringLiteral("--now"), QStringLiteral("YYYY-MM-DDTHH:MM:SS"), value);
    return now;
}

int parseCameras(const QString& value)
{
    bool ok = false;
    const int count = value.toInt(&ok);
    if (!ok || count < 0)
        throw badValue(QStringLiteral("--cameras"), QStringLiteral("a count of 0 or more"), value);
    return count;
}

double parseFps(const QString& value)
{
    bool ok = false;
    const double fps = value.toDouble(&ok);
    if (!ok || !(fps > 0) || fps > 1000)
        throw badValue(QStringLiteral("--fps"), QStringLiteral("a frame rate above 0 and at most 1000"), value);
    return fps;
}

} // namespace

QString HeadlessOptions::defaultStorageDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bumblekin");
}

HeadlessOptions HeadlessOptions::parse(const QStringList& arguments)
{
    HeadlessOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (name == QLatin1String("--headless"))
            continue;
        std::optional<QString> value;
        if (const auto eq = name.indexOf(QLatin1Char('=')); name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        const auto takeValue = [&]() -> QString {
            if (value)
                return *value;
            // "--storage --size 480x800" lacks a folder rather than naming one "--size".
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--")))
                throw Error(QStringLiteral("%1 needs a value").arg(name));
            return arguments[++i];
        };

        if (name == QLatin1String("--storage")) {
            options.storageDir = takeValue();
            if (options.storageDir.isEmpty())
                throw badValue(name, QStringLiteral("a folder"), options.storageDir);
        } else if (name == QLatin1String("--size")) {
            options.size = parseSize(takeValue());
        } else if (name == QLatin1String("--now")) {
            options.now = parseNow(takeValue());
        } else if (name == QLatin1String("--cameras")) {
            options.cameras = parseCameras(takeValue());
        } else if (name == QLatin1String("--fps")) {
            options.fps = parseFps(takeValue());
        } else if (name == QLatin1String("--script")) {
            options.scriptPath = takeValue();
            if (options.scriptPath.isEmpty())
                throw badValue(name, QStringLiteral("a file or '-'"), options.scriptPath);
        } else {
            throw Error(QStringLiteral("unknown option '%1'").arg(arguments[i]));
        }
    }
    return options;
}

HeadlessOptions HeadlessOptions::parse(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return parse(arguments);
}

} // namespace headless
