#pragma once

#include <QTableView>

namespace dbwidgets {

class StringGridModel;

// A grid of texts that belong to it, bound to no table. Cells are addressed
// by column and row; row 0 is the fixed title row, shown as the header, and
// rows 1 on scroll below it. The whole row is selected; Tab leaves the grid;
// nothing is edited, columns and rows keep the widths and height set here,
// and only a vertical scroll bar shows. Empty rows take no memory: a grid of many rows holds
// only the texts written into it.
class StringGrid : public QTableView {
    Q_OBJECT

public:
    explicit StringGrid(QWidget* parent = nullptr);

    int colCount() const;
    void setColCount(int count);
    // Counts the title row; at least 1.
    int rowCount() const;
    void setRowCount(int count);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    // Empties every cell of the rows `first` to `last` below the title row;
    // the row count stays.
    void clearRows(int first, int last);

    int colWidth(int column) const;
    void setColWidth(int column, int width);
    int defaultRowHeight() const;
    void setDefaultRowHeight(int height);

private:
    StringGridModel* m_model;
};

} // namespace dbwidgets
