#pragma once
// Exports of what a grid shows: a CSV text file and a spreadsheet (XML
// Spreadsheet 2003, which spreadsheet programs open as .xls).
#include <QByteArray>
#include <QString>

class QTableView;

// Asks for a file name (desktop, "Arquivos CSV|*.CSV"); nothing when none is
// given. Writes name + ".csv" (".csv" is always appended): the visible
// columns' captions each followed by ";", then per row "'" + display text +
// "';" per column, Windows-1252 with CR LF; a ";" in a value is written as it
// is. Leaves the grid's data set on its last row and shows "Os dados foram
// exportados para " + name + ".csv". A file that cannot be written raises
// EInOutError.
void ExportaCSV(QTableView& grade);

// Asks for a file name ("Planilha do EXCEL|*.XLS") and writes the captions
// and display texts to name + ".xls". Beeps and shows "Os dados foram
// exportados para " + name + ".xls", or on any failure " Não foi possível
// gerar o arquivo. Verifique se o EXCEL está instalado !"; raises nothing.
void ExportaExcel(QTableView& grade);

// The files' contents (the exports above write them).
QByteArray TextoCSVDaGrade(const QTableView& grade);
QByteArray PlanilhaXmlDaGrade(const QTableView& grade);
