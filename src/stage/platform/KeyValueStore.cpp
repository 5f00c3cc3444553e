#include "stage/platform/KeyValueStore.h"

#include "stage/core/Log.h"
#include "stage/platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace stage {

KeyValueStore::KeyValueStore(const QString& folder, const QString& name)
    : m_path(QDir(folder).filePath(name + QStringLiteral(".json")))
{
    load();
}

void KeyValueStore::load()
{
    if (!QFile::exists(m_path))
        return;
    QByteArray bytes;
    QString error;
    if (!AtomicFile::read(m_path, bytes, &error)) {
        Log::debug(QStringLiteral("key-value store %1 unreadable: %2").arg(m_path, error));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (!doc.isObject()) {
        Log::debug(QStringLiteral("key-value store %1 damaged (%2); starting empty").arg(m_path, parseError.errorString()));
        return;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
}

void KeyValueStore::save() const
{
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), it.value());
    QString error;
    if (!AtomicFile::write(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented), &error))
        Log::debug(QStringLiteral("key-value store %1 not written: %2").arg(m_path, error));
}

std::optional<QString> KeyValueStore::value(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

void KeyValueStore::setValue(const QString& key, const QString& value)
{
    m_values.insert(key, value);
    save();
}

} // namespace stage
