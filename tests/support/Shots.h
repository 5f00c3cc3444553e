#pragma once

#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures tests keep what they drew for people to look at: in $BUMBLEKIN_SHOTS_DIR,
// else the temporary folder, as <family>-<state>-<W>x<H>.png.
inline QString shotsFolder()
{
    return qEnvironmentVariableIsSet("BUMBLEKIN_SHOTS_DIR") ? qEnvironmentVariable("BUMBLEKIN_SHOTS_DIR") : QDir::tempPath();
}

// Gives the picture back, for the test to look at next.
inline QImage keepShot(const QImage& picture, const QString& family, const QString& state)
{
    const QString name = QStringLiteral("%1-%2-%3x%4.png").arg(family, state).arg(picture.width()).arg(picture.height());
    picture.save(QDir(shotsFolder()).filePath(name));
    return picture;
}
