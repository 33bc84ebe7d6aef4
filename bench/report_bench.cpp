// The band report over a books table laid out like the books-by-title report
// (twelve books a page): generation into the preview window, the time until
// its first page is on the screen, PDF output, and the peak memory of the
// process. Prints the median of the runs and the machine's load.
//
//   report_bench [--rows=10000] [--runs=5] [--dir=/tmp/tomaril-report-bench] [--pdf=FILE]
//   QT_QPA_PLATFORM=offscreen report_bench --rows=100000 --only=preview
//
// --only=preview|pdf runs one measurement (so that the process's peak memory
// belongs to it); --pdf=FILE also keeps one PDF for looking at; --show opens
// the preview and waits until it is closed.

#include <dataset/Collation.h>
#include <dataset/Schema.h>
#include <dataset/Table.h>
#include <report/Page.h>
#include <report/PreviewWindow.h>
#include <report/Report.h>

#include "BenchData.h"

#include <RawFile.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using dataset::FieldKind;
using report::Band;
using report::Element;

namespace {

// The order of the ten columns is fixed by makeBooks, whose INSERT names no columns and fills them
// by position. The index name ititulo is the one main sets on the table, and the field names are
// those that define puts on the detail band.
dataset::TableSchema booksSchema()
{
    const auto text = [](const char* name, int size) { return dataset::FieldDef{QString::fromUtf8(name), FieldKind::Text, size}; };
    return {QStringLiteral("Livro"),
            {text("Título", 40), {QStringLiteral("Aquisicao"), FieldKind::Date}, text("Localizacao", 20),
             {QStringLiteral("Codigo"), FieldKind::AutoInc}, {QStringLiteral("Retirada"), FieldKind::Boolean},
             text("NomeAutor", 40), text("NomeEstilo", 40), {QStringLiteral("Contador"), FieldKind::Integer},
             text("Tradutor", 40), text("Editora", 40)},
            {{QStringLiteral("ititulo"), {{QStringLiteral("Título")}}}}};
}

// Returns the folder for a table of this size, one folder per row count, and fills it only if no
// Livro.DB stands there. A change to the schema or to the generated rows therefore shows only
// after the old folder has been deleted.
QString makeBooks(const QString& dir, int rows)
{
    const QString folder = QDir(dir).filePath(QString::number(rows));
    const QString path = QDir(folder).filePath(QStringLiteral("Livro.DB"));
    if (QFile::exists(path))
        return folder;
    QDir().mkpath(folder);
    // The table is built under a temporary name and renamed as the last step, so a run broken off
    // halfway leaves no Livro.DB that the check above would take for a finished one. A leftover
    // partial file is removed first.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    dataset::createTableFile(partial, booksSchema());
    {
        // The inner block ends the statement and then the connection before the file is renamed.
        rawfile::Raw raw(partial);
        // One transaction around all the inserts; without it SQLite would commit each row on its
        // own, which is far slower.
        raw.exec("BEGIN");
        const benchdata::Statement insert(raw.handle(), "INSERT INTO Livro VALUES (?1, '2020-01-01', ?2, NULL, ?3, ?4, "
                                                        "'Romance', ?5, 'Tradutor', 'Editora Exemplo')");
        static const char* const words[] = {"Amor", "Casa", "Rio", "Tempo", "Vida", "Noite", "Mar", "Sertão", "Cidade", "Sol"};
        // The fixed seed repeats the same sequence of numbers, so that tables made anew stay
        // comparable.
        std::mt19937 random(42);
        for (int i = 1; i <= rows; ++i) {
            // The running number makes each title unique, as in "Casa Mar 17", though there are
            // only 100 pairs of words.
            insert.text(1, QByteArray(words[random() % 10]) + " " + words[random() % 10] + " " + QByteArray::number(i));
            insert.text(2, "E-" + QByteArray::number(int(random() % 500)));
            insert.integer(3, random() % 10 == 0);
            insert.text(4, "Machado de Assis");
            insert.integer(5, random() % 50);
            insert.run();
        }
        raw.exec("COMMIT");
    }
    QFile::rename(partial, path);
    return folder;
}

// The report is given the address of the table, so the table has to outlive it; main declares the
// table first, which destroys it last.
void define(report::Report& report, dataset::Table& books)
{
    report.setDataSet(&books);
    report.setReportTitle(QStringLiteral("Livros"));
    Band& header = report.setPageHeader(Band(QStringLiteral("QRBand1"), Band::Type::PageHeader, 17.73));
    header.add(Element::label(QStringLiteral("QRLabel1"), QStringLiteral("Relatório Livros"), 1.06, 2.12));
    header.add(Element::dateTime(QStringLiteral("QRSysData1"), 158.75, 2.12));
    header.add(Element::label(QStringLiteral("QRDBText1"), QStringLiteral("Biblioteca Exemplo"), 1.06, 6.35,
                              report::Font()));
    header.add(Element::horizontalRule(QStringLiteral("QRShape1"), 0, 14.02, 188.12, 2.38));
    // Twelve bands of 21.17 take 254.04, and 271.77 with the page header's 17.73. A change to
    // either height can change the number of books on a page, and with it what is measured.
    Band& detail = report.setDetail(Band(QStringLiteral("QRBand2"), Band::Type::Detail, 21.17));
    const struct {
        double top;
        const char* caption;
        double left;
        const char* field;
        double fieldLeft;
    } rows[] = {{0.00, "Título", 2.12, "Título", 25.66},       {0.00, "Aquisição", 129.12, "Aquisicao", 148.17},
                {4.23, "Autor", 2.12, "NomeAutor", 25.66},     {4.23, "Retirado", 129.12, "Retirada", 148.17},
                {8.47, "Estilo", 2.12, "NomeEstilo", 25.66},   {8.47, "Editora", 129.12, "Editora", 148.17},
                {12.70, "Localização", 2.12, "Localizacao", 25.66}, {12.70, "Tradutor", 129.12, "Tradutor", 148.17}};
    // Starts at 2 because the header already uses QRLabel1 and QRDBText1. The increment stands in
    // the second statement of the loop, so a caption and its field share a number: the first pair
    // gets 2, the eighth 9.
    int number = 2;
    for (const auto& row : rows) {
        detail.add(Element::label(QStringLiteral("QRLabel%1").arg(number), QString::fromUtf8(row.caption), row.left, row.top));
        detail.add(Element::dataField(QStringLiteral("QRDBText%1").arg(number++), books, QString::fromUtf8(row.field),
                                      row.fieldLeft, row.top));
    }
}

// Both times count from just before the preview is asked for. A firstPage of 0 also means "not
// painted yet", which the event filter relies on.
struct PreviewTimes {
    double firstPage = 0; // ms until the first page was painted
    double generated = 0; // ms until the last page was in the window
    int pages = 0;
};

// Opens the preview, waits until the generation has ended, closes it.
PreviewTimes timePreview(report::Report& report)
{
    PreviewTimes times;
    QElapsedTimer clock;
    // Context object for the connection below, which ends with it when this function returns.
    // Otherwise the next run would call this handler again, with references to variables that are
    // gone.
    QObject watcher;
    QObject::connect(&report, &report::Report::previewOpened, &watcher, [&](QWidget* window) {
        auto* preview = static_cast<report::PreviewWindow*>(window);
        // The view is looked up by its object name, so a renamed view breaks this bench without a
        // compile error.
        QWidget* view = preview->findChild<QWidget*>(QStringLiteral("pageView"));
        // The first paint of the view once a page stands in it.
        struct FirstPaint : QObject {
            report::PreviewWindow* preview;
            PreviewTimes* times;
            QElapsedTimer* clock;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // The time is taken when the paint event arrives, before the view handles it. The
                // test for 0 keeps the first such paint and ignores later ones.
                if (event->type() == QEvent::Paint && preview->currentPage() == 0 && times->firstPage == 0)
                    times->firstPage = double(clock->nsecsElapsed()) / 1e6;
                // False lets the event go on to the view, which still has to paint.
                return false;
            }
        };
        auto* filter = new FirstPaint;
        // The preview owns the filter and deletes it when it is itself deleted.
        filter->setParent(preview);
        filter->preview = preview;
        filter->times = &times;
        filter->clock = &clock;
        view->installEventFilter(filter);
        QObject::connect(&report, &report::Report::generatingChanged, preview, [&times, &clock, preview](bool on) {
            if (on)
                return;
            times.generated = double(clock.nsecsElapsed()) / 1e6;
            // The page count is read before the window is closed, while its document is still
            // there.
            times.pages = preview->document().pageCount();
            preview->close();
        });
    });
    clock.start();
    // The times are returned straight after this call, so they are filled only because it lasts
    // until the handler above has closed the window.
    report.preview();
    return times;
}

// Sorts its own copy. Five values give the third; an even number gives the upper of the two middle
// ones, so four also give the third. No values, as with --runs=0, give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Keeps the first three fields, the averages over 1, 5 and 15 minutes: "0.52 0.58 0.59 1/467
// 12345" becomes "0.52 0.58 0.59". Where the file cannot be opened the result is "?".
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

QString option(const QStringList& arguments, const QString& name, const QString& fallback)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(QStringLiteral("--") + name + u'='))
            return argument.section(u'=', 1);
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QStringList arguments = application.arguments();
    const int rows = option(arguments, QStringLiteral("rows"), QStringLiteral("10000")).toInt();
    const int runs = option(arguments, QStringLiteral("runs"), QStringLiteral("5")).toInt();
    const QString only = option(arguments, QStringLiteral("only"), {});
    const QString keptPdf = option(arguments, QStringLiteral("pdf"), {});
    const QString dir = option(arguments, QStringLiteral("dir"), QStringLiteral("/tmp/tomaril-report-bench"));

    const QString folder = makeBooks(dir, rows);
    dataset::Table books(QStringLiteral("Livro"));
    books.setDirectory(folder);
    books.setFileName(QStringLiteral("Livro.DB"));
    // The title index puts the books in the order of the report being imitated. Folder, file and
    // index are all set before the table is opened.
    books.setIndexName(QStringLiteral("ititulo"));
    books.open();
    report::Report report;
    define(report, books);

    if (arguments.contains(QLatin1String("--show"))) {
        report.preview();
        return 0;
    }
    std::printf("%d books, %d runs, load before %s\n", rows, runs, qPrintable(loadAverage()));
    if (only.isEmpty() || only == QLatin1String("preview")) {
        std::vector<double> first, generated;
        int pages = 0;
        for (int i = 0; i < runs; ++i) {
            const PreviewTimes times = timePreview(report);
            first.push_back(times.firstPage);
            generated.push_back(times.generated);
            pages = times.pages;
        }
        std::printf("preview: %d pages; generated in %.0f ms (median); first page on screen after %.1f ms (median)\n",
                    pages, median(generated), median(first));
    }
    if (only.isEmpty() || only == QLatin1String("pdf")) {
        std::vector<double> times;
        // Each run writes to this same path, so the size printed below is that of the last run's
        // file.
        const QString pdf = QDir(folder).filePath(QStringLiteral("bench.pdf"));
        int pages = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            pages = report.exportPdf(pdf);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("pdf: %d pages, %lld bytes, written in %.0f ms (median)\n", pages,
                    static_cast<long long>(QFileInfo(pdf).size()), median(times));
    }
    // Written whatever --only says and outside the timing, but before the memory is read, so this
    // export counts towards the peak.
    if (!keptPdf.isEmpty())
        report.exportPdf(keptPdf);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024 for megabytes. It is the
    // highest value since the process started, so it also covers making the table if this run had
    // to.
    std::printf("peak memory (maxrss) %.1f MB; load after %s\n", double(usage.ru_maxrss) / 1024.0, qPrintable(loadAverage()));
    return 0;
}
