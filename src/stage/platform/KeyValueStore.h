#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace stage {

// A small named store of text values kept in the app's private storage.
// Every set is written to disk at once (atomically).
class KeyValueStore {
public:
    // Opens (or starts) the store `name` inside folder.
    KeyValueStore(const QString& folder, const QString& name);

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    QString path() const { return m_path; }

private:
    void load();
    void save() const;

    QString m_path;
    QHash<QString, QString> m_values;
};

} // namespace stage
