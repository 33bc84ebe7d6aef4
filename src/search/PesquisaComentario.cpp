/*
 * Builds a child window that searches the comments in the shared book table for a typed text and
 * copies the matching books into a string grid. A press on the edit box's button runs the whole
 * scan in CE1ButtonClick, which folds both texts with lowerAToZ, compares them with holds and
 * reads the current record through ScannedFields. The scan works on DataModulo->Livro itself, so
 * it leaves that table in title order with its cursor moved.
 */
#include "PesquisaComentario.h"

#include <data/DataModuloForm.h>
#include <dataset/Field.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/StringGrid.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>

namespace {

// These indexes follow the order of the titles and widths arrays in FormShow; moving a column
// means changing both places.
constexpr int titleColumn = 0;
constexpr int authorColumn = 1;
constexpr int locationColumn = 2;
constexpr int styleColumn = 3;
constexpr int onLoanColumn = 4;
constexpr int columns = 5;

// Only the 26 capitals A to Z: accented capitals stay as they are, so that
// "É" finds only "É".
QString lowerAToZ(const QString& text)
{
    // The loop changes a copy, so the caller's text stays as it was. "AÇÃO" becomes "aÇÃo", which
    // therefore does not match "ação".
    QString lowered = text;
    for (QChar& c : lowered)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lowered;
}

// An empty text is found nowhere, unlike in QString::contains.
bool holds(const QString& comment, const QString& text)
{
    // The comparison is exact, so both arguments must have gone through lowerAToZ first.
    return !text.isEmpty() && comment.contains(text, Qt::CaseSensitive);
}

// The fields the scan reads, looked up by name once for the scan.
struct ScannedFields {
    // The members are references into the table, so they give the values of the record the cursor
    // is on at each read, and the table must outlive this object.
    explicit ScannedFields(const dataset::Table& books)
        : comment(books.field(QStringLiteral("comentarios")))
        , onLoan(books.field(QStringLiteral("retirada")))
        , title(books.field(QString::fromUtf8("Título")))
        , author(books.field(QStringLiteral("NomeAutor")))
        , location(books.field(QStringLiteral("Localizacao")))
        , style(books.field(QStringLiteral("NomeEstilo")))
    {
    }

    const dataset::Field& comment;
    const dataset::Field& onLoan;
    const dataset::Field& title;
    const dataset::Field& author;
    const dataset::Field& location;
    const dataset::Field& style;
};

} // namespace

TPesquisaComForm::TPesquisaComForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(area, command,
        {"PesquisaComForm", QString::fromUtf8("Pesquisa por Comentário"), {505, 226},
            QStringLiteral(":/icons/pesquisa.svg")})
{
    Panel1 = forms::place(new QFrame(this), "Panel1", {0, 0, width(), 41});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFocusPolicy(Qt::NoFocus);
    Label1 = forms::addLabel(Panel1, "Label1", QStringLiteral("Digite a palavra:"), {7, 13});

    CE1 = forms::place(new dbwidgets::ComboEdit(Panel1), "CE1", {88, 8, 289, 21});
    CE1->setMaxLength(100);
    CE1->setToolTip(QString::fromUtf8("Digite parte do texto a ser pesquisado\r\nou completo. e pressione o botão."));
    CE1->setButtonHint(QString::fromUtf8("Digite parte do texto a ser pesquisado \r\nou completo. e pressione o botão."));
    CE1->setGlyph(QIcon(QStringLiteral(":/icons/visto.svg")));

    SG1 = forms::place(new dbwidgets::StringGrid(this), "SG1", {0, 48, 500, 153});
    SG1->setColCount(columns);
    SG1->setRowCount(2);
    SG1->setDefaultRowHeight(16);
    SG1->setFont(forms::arial(9));
    SG1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    PB1 = forms::place(new QProgressBar(this), "PB1", {14, 206, 353, 16});
    PB1->setRange(0, 100);
    PB1->setValue(0);
    PB1->setTextVisible(false);

    QWidget::setTabOrder(CE1, SG1);
    forms::bind(CE1, &dbwidgets::ComboEdit::buttonClicked, this, &TPesquisaComForm::CE1ButtonClick);

    showChild();
}

void TPesquisaComForm::FormShow()
{
    const QString titles[columns] = {QString::fromUtf8("Título"), QStringLiteral("Autor"),
        QString::fromUtf8("Localização"), QStringLiteral("Estilo"), QStringLiteral("Retirado")};
    // The widths add up to 496, which fits the grid's 500 pixels.
    const int widths[columns] = {160, 160, 66, 60, 50};
    for (int column = 0; column < columns; ++column) {
        SG1->setCell(column, 0, titles[column]);
        SG1->setColWidth(column, widths[column]);
    }
}

void TPesquisaComForm::CE1ButtonClick()
{
    SG1->clearRows(1, SG1->rowCount() - 1);

    dataset::Table& books = DataModulo->Livro;
    // The order is set before first(), so that the scan starts at the lowest title and the hits
    // come out in title order.
    books.setIndexName(QStringLiteral("ititulo"));
    const int count = books.recordCount();
    PB1->setVisible(true);
    PB1->setMaximum(count);
    PB1->setMinimum(0);
    PB1->setValue(0);

    books.first();
    int nextRow = 1;
    const ScannedFields fields(books);
    const QString wanted = lowerAToZ(CE1->text());
    const QString yes = QStringLiteral("Sim");
    const QString no = QString::fromUtf8("Não");
    for (int pass = 0; pass < count; ++pass) {
        // The count may promise more books than the moves reach; a book is
        // examined only when a move landed on it.
        if (!books.eof() && holds(lowerAToZ(fields.comment.asString()), wanted)) {
            // The row is added before it is filled, so the target row exists: from 2 rows, the
            // first hit makes 3 and fills row 1, which leaves an empty row at the end.
            SG1->setRowCount(SG1->rowCount() + 1);
            SG1->setCell(titleColumn, nextRow, fields.title.asString());
            SG1->setCell(authorColumn, nextRow, fields.author.asString());
            SG1->setCell(locationColumn, nextRow, fields.location.asString());
            SG1->setCell(styleColumn, nextRow, fields.style.asString());
            SG1->setCell(onLoanColumn, nextRow, fields.onLoan.asBoolean() ? yes : no);
            ++nextRow;
        }
        books.next();
        // The bar moves on each pass, hit or not, so it reaches its maximum of count together with
        // the loop.
        PB1->setValue(PB1->value() + 1);
    }
    PB1->setVisible(false);
}
