/*
 * Holds the values in memory and mirrors them to one JSON file: the constructor loads it, and each
 * setValue rewrites it whole. m_unreadable, set while loading, turns saving off for the life of
 * the object, so content that could not be read or moved aside is not replaced.
 */
#include "stage/platform/KeyValueStore.h"

#include "stage/core/Log.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/FileReader.h"

#include <QDir>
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
    const FileReader::Result file = FileReader::read(m_path, kMaxFileBytes, FileReader::Links::Refuse);
    QString damage;
    switch (file.status) {
    // No file yet is the ordinary first start: the store is empty and may be written.
    case FileReader::Status::Missing:
        return;
    case FileReader::Status::Unreadable:
        m_unreadable = true;
        Log::debug(storageLog(), QStringLiteral("key-value store %1 unreadable (%2); not written this run").arg(m_path, file.error));
        return;
    case FileReader::Status::TooLarge:
        damage = file.error;
        break;
    case FileReader::Status::Read: {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &parseError);
        // Entries that are not strings are skipped, and since save writes only m_values, the next
        // one drops them from the file.
        if (doc.isObject()) {
            const QJsonObject object = doc.object();
            for (auto it = object.begin(); it != object.end(); ++it)
                if (it.value().isString())
                    m_values.insert(it.key(), it.value().toString());
            return;
        }
        // Text that does not parse gives a null document and the parser's message; "[1, 2]"
        // parses, but is an array.
        damage = doc.isNull() ? parseError.errorString() : QStringLiteral("not an object");
        break;
    }
    }
    QString error;
    // Moving the damaged file frees its name, so the next save cannot destroy it. If the move
    // fails, saving is turned off instead.
    const QString kept = AtomicFile::keepDamaged(m_path, &error);
    if (kept.isEmpty()) {
        m_unreadable = true;
        Log::debug(storageLog(), QStringLiteral("key-value store %1 damaged (%2) and not moved (%3); not written this run").arg(m_path, damage, error));
        return;
    }
    Log::debug(storageLog(), QStringLiteral("key-value store %1 damaged (%2); kept as %3, starting empty").arg(m_path, damage, kept));
}

bool KeyValueStore::save() const
{
    if (m_unreadable)
        return false;
    // QJsonObject orders its keys, so the same values give the same file whatever order the hash
    // has.
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), it.value());
    QString error;
    if (!AtomicFile::write(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented), &error)) {
        Log::debug(storageLog(), QStringLiteral("key-value store %1 not written: %2").arg(m_path, error));
        return false;
    }
    return true;
}

std::optional<QString> KeyValueStore::value(const QString& key) const
{
    auto it = m_values.constFind(key);
    // No value tells an absent key from one stored with an empty text.
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

bool KeyValueStore::setValue(const QString& key, const QString& value)
{
    // Set before saving and not taken back on failure: a later save that succeeds writes this
    // value too.
    m_values.insert(key, value);
    return save();
}

} // namespace stage
