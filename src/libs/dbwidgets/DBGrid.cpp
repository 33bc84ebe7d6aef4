#include "DBGrid.h"

#include "RecordListModel.h"

#include <dataset/DataSource.h>

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace dbwidgets {

namespace {

// Draws each column's cells in that column's font.
class ColumnFontDelegate : public QStyledItemDelegate {
public:
    ColumnFontDelegate(const QList<DBGrid::Column>& columns, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_columns(columns)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        if (column >= 0 && column < m_columns.size() && m_columns[column].font)
            option->font = *m_columns[column].font;
    }

private:
    const QList<DBGrid::Column>& m_columns;
};

} // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new RecordListModel(this))
{
    setModel(m_model);
    setItemDelegate(new ColumnFontDelegate(m_columns, this));
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    applyOptions();
}

DBGrid::~DBGrid() = default;

dataset::DataSource* DBGrid::dataSource() const
{
    return m_model->dataSource();
}

void DBGrid::setDataSource(dataset::DataSource* source)
{
    m_model->setDataSource(source);
    applyColumns();
}

void DBGrid::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    QStringList names;
    for (const Column& column : m_columns)
        names << column.fieldName;
    m_model->setFieldNames(names);
    applyColumns();
}

void DBGrid::applyColumns()
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        m_model->setHeaderData(i, Qt::Horizontal, column.title.isEmpty() ? column.fieldName : column.title);
        if (m_titleColor.isValid())
            m_model->setHeaderData(i, Qt::Horizontal, m_titleColor, Qt::ForegroundRole);
        setColumnWidth(i, column.width);
    }
}

void DBGrid::setOptions(Options options)
{
    m_options = options;
    applyOptions();
}

void DBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options.testFlag(Titles));
    setSelectionBehavior(m_options.testFlag(RowSelect) ? SelectRows : SelectItems);
    setShowGrid(false);
}

QFont DBGrid::titleFont() const
{
    return horizontalHeader()->font();
}

void DBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

void DBGrid::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    applyColumns();
}

} // namespace dbwidgets
