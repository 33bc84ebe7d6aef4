/*
 * Table files are created from a schema inside the temporary directory, then filled through the
 * table engine itself, one insert and post for each row.
 */
#include "TableFiles.h"

#include <dataset/Table.h>

#include <QDir>

namespace testsupport {

TableFiles::TableFiles()
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary directory");
}

QString TableFiles::path(const QString& fileName) const
{
    return QDir(m_dir.path()).filePath(fileName);
}

QString TableFiles::create(const QString& fileName, const dataset::TableSchema& schema, const QList<QVariantList>& rows)
{
    dataset::createTableFile(path(fileName), schema);
    append(fileName, rows);
    return path(fileName);
}

void TableFiles::append(const QString& fileName, const QList<QVariantList>& rows)
{
    if (rows.isEmpty())
        return;
    dataset::Table table(QStringLiteral("Fixture"));
    table.setDirectory(m_dir.path());
    table.setFileName(fileName);
    table.open();
    for (const QVariantList& row : rows) {
        table.insert();
        // Values match fields by position. An auto-increment field still takes up a place in the
        // row, though its value is skipped; a shorter row leaves its last fields unset.
        for (qsizetype i = 0; i < row.size(); ++i)
            if (table.fields()[size_t(i)]->kind() != dataset::FieldKind::AutoInc)
                table.fields()[size_t(i)]->setValue(row[i]);
        table.post();
    }
}

} // namespace testsupport
