#pragma once

// What the tests of the maintenance dialogs share: a data folder with the
// program's data module, drives A: and B: pointed at folders of the test's
// own through tomaril.INI, and a look at the tables whenever a box comes up.

#include <BoxAnswerer.h>
#include <DataFolder.h>
#include <TestApplication.h>

#include <dataset/Filter.h>
#include <forms/FormLayout.h>

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace maintenance {

inline QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// For each box that comes up: its text, and whether Livro was open then.
class TablesAtBoxes : public QObject {
public:
    TablesAtBoxes() { qApp->installEventFilter(this); }
    ~TablesAtBoxes() override { qApp->removeEventFilter(this); }

    QStringList take() { return std::exchange(m_seen, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                m_seen << box->text() + (DataModulo->Livro.active() ? QStringLiteral(" [open]") : QStringLiteral(" [closed]"));
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_seen;
};

// The loan window's two filters, in force for as long as it lives: no
// stored loan, and only the books not on loan.
struct LoanWindowFilters {
    explicit LoanWindowFilters(TDataModulo& module)
        : loans(module.dsRETIRADA, QStringLiteral("Retirada<>True")), books(module.dsLIVRO, QStringLiteral("Retirada=false"))
    {
        loans.setActive(true);
        books.setActive(true);
    }
    dataset::Filter loans;
    dataset::Filter books;
};

struct Fixture {
    QTemporaryDir configuration;
    QTemporaryDir driveA;
    QTemporaryDir driveB;
    datafolder::DataFolder folder;
    std::unique_ptr<TDataModulo> module;
    testsupport::BoxAnswerer boxes;

    Fixture()
    {
        qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
        forms::useWindowFont();
        pointDrives(driveA.path(), driveB.path());
        module = folder.makeModule();
        DataModulo = module.get();
    }
    ~Fixture() { DataModulo = nullptr; }

    void pointDrives(const QString& a, const QString& b)
    {
        writeFile(configuration.filePath(QStringLiteral("tomaril.INI")),
                  QStringLiteral("[Drives]\nA=%1\nB=%2\n").arg(a, b).toUtf8());
    }

    QString dataFile(const QString& name) const { return folder.files.path(name); }

    QStringList openTables() const
    {
        QStringList open;
        for (dataset::Table* table : module->TabelasPrincipais())
            if (table->active())
                open << table->name();
        return open;
    }

    static QStringList allTables()
    {
        return {QStringLiteral("Biblioteca"), QStringLiteral("Cliente"), QStringLiteral("Livro"),
                QStringLiteral("Autor"),      QStringLiteral("Estilo"),  QStringLiteral("Retirada")};
    }

    QStringList texts() { return textsOf(boxes.takeSeen()); }

    static QStringList textsOf(const QList<testsupport::BoxAnswerer::SeenBox>& seen)
    {
        QStringList texts;
        for (const testsupport::BoxAnswerer::SeenBox& box : seen)
            texts << box.text;
        return texts;
    }
};

} // namespace maintenance
