/*
 * Builds the book search window: four radio buttons choose the key, a box takes the text, and a
 * grid shows the book table. Pressing the box's button and changing the key both end in
 * CE1ButtonClick, which first puts the table in the order of the chosen key and then moves to the
 * nearest match. The grid shows the shared book table itself, so the order and position set here
 * hold for that table's other users too.
 */
#include "Pesquisa.h"

#include <data/DataModuloForm.h>
#include <dataset/Table.h>
#include <dbwidgets/ComboEdit.h>
#include <dbwidgets/DBGrid.h>
#include <forms/Bind.h>
#include <forms/FormLayout.h>
#include <forms/RadioButtonGroup.h>

#include <QFrame>
#include <QIcon>
#include <QRadioButton>

namespace {

// A radio button whose whole bounds take a click, not only its circle and
// caption, as the windows' own buttons do.
class RadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

QRadioButton* radioButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = forms::place(new RadioButton(caption, panel), name, geometry);
    // Left on, Qt's own exclusion among sibling buttons would work alongside the group's.
    button->setAutoExclusive(false); // the group of the window's own keeps them exclusive
    return button;
}

} // namespace

TPesquisaForm::TPesquisaForm(QMdiArea* area, const OpenOnceCommand& command)
    : ChildForm(area, command,
        {"PesquisaForm", QStringLiteral("Pesquisa Selecionada"), {504, 213}, QStringLiteral(":/icons/pesquisa.svg")})
{
    Panel1 = forms::place(new QFrame(this), "Panel1", {0, 0, width(), 41});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFocusPolicy(Qt::NoFocus);
    // Made in their tab order, which differs from their places on screen.
    RB2 = radioButton(Panel1, "RB2", QStringLiteral("Autor"), {72, 8, 49, 17});
    RB1 = radioButton(Panel1, "RB1", QString::fromUtf8("Título"), {8, 8, 57, 17});
    RB3 = radioButton(Panel1, "RB3", QString::fromUtf8("Localização"), {136, 8, 81, 17});
    RB4 = radioButton(Panel1, "RB4", QStringLiteral("Estilo"), {224, 8, 113, 17});
    // Checked before the group is made and its signal bound, so that setting the default key
    // starts no search.
    RB1->setChecked(true);
    m_keys = new forms::RadioButtonGroup({RB2, RB1, RB3, RB4}, this);

    CE1 = forms::place(new dbwidgets::ComboEdit(this), "CE1", {2, 48, 271, 21});
    const QString hint = QStringLiteral("Digite parte do texto a ser pesquisado ou completo");
    CE1->setToolTip(hint);
    CE1->setButtonHint(hint);
    CE1->setGlyph(QIcon(QStringLiteral(":/icons/visto.svg")));

    DBG1 = forms::place(new dbwidgets::DBGrid(this), "DBG1", {0, 74, 502, 137});
    DBG1->setOptions(dbwidgets::DBGrid::Titles | dbwidgets::DBGrid::RowSelect);
    DBG1->setFont(forms::arial(9));
    DBG1->setTitleFont(forms::arial(9));
    DBG1->setTitleColor(Qt::darkBlue);
    DBG1->setColumns({
        {QStringLiteral("NomeAutor"), QStringLiteral("Autor"), 160, {}},
        {QString::fromUtf8("Título"), {}, 160, {}},
        {QStringLiteral("Localizacao"), QString::fromUtf8("Localização"), 77, {}},
        {QStringLiteral("NomeEstilo"), QStringLiteral("Estilo"), 80, {}},
    });
    DBG1->setDataSource(&DataModulo->dsLIVRO);

    // Each call links just one pair, so each must start from the widget that ended the one before,
    // or the chain breaks.
    QWidget::setTabOrder(RB2, RB1);
    QWidget::setTabOrder(RB1, RB3);
    QWidget::setTabOrder(RB3, RB4);
    QWidget::setTabOrder(RB4, CE1);
    QWidget::setTabOrder(CE1, DBG1);

    forms::bind(CE1, &dbwidgets::ComboEdit::buttonClicked, this, &TPesquisaForm::CE1ButtonClick);
    forms::bind(m_keys, &forms::RadioButtonGroup::selected, this, &TPesquisaForm::RB4Click);

    showChild();
}

// Orders only the author and style tables; the book table keeps its present order until the first
// search.
void TPesquisaForm::FormShow()
{
    DataModulo->Autor.setIndexName(QStringLiteral("iautor"));
    DataModulo->Estilo.setIndexName(QStringLiteral("iestilo"));
}

// The index has to be set before findNearest, which looks the text up in the current order. With
// RB2 checked, for example, the table goes to iNomeAutor and the typed text is sought among the
// authors' names. The four tests stand apart, but the group keeps one button checked, so one index
// is chosen.
void TPesquisaForm::CE1ButtonClick()
{
    dataset::Table& books = DataModulo->Livro;
    if (RB1->isChecked())
        books.setIndexName(QStringLiteral("iTitulo"));
    if (RB2->isChecked())
        books.setIndexName(QStringLiteral("iNomeAutor"));
    if (RB3->isChecked())
        books.setIndexName(QStringLiteral("iLocalizacao"));
    if (RB4->isChecked())
        books.setIndexName(QStringLiteral("iNomeEstilo"));
    // Unlike update(), repaint() draws at once, so the new order is on screen before the search
    // moves the current record.
    DBG1->repaint();
    books.findNearest(CE1->text());
}

// Serves all four buttons through the group, not RB4 alone. Choosing another key repeats the
// search with the text already in the box; if the box is empty, the order still changes.
void TPesquisaForm::RB4Click()
{
    CE1ButtonClick();
}
