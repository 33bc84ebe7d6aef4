#pragma once

#include <dataset/Schema.h>

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace testsupport {

// A temporary data directory in which a test makes the table files it needs.
class TableFiles {
public:
    TableFiles();

    QString directory() const { return m_dir.path(); }
    QString path(const QString& fileName) const;

    // Creates `fileName` with `schema` and stores `rows`, each a value per
    // field in the schema's order (auto-increment values are numbered).
    QString create(const QString& fileName, const dataset::TableSchema& schema, const QList<QVariantList>& rows = {});
    void append(const QString& fileName, const QList<QVariantList>& rows);

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
