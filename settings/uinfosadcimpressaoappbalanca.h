#pragma once
// Tfrminfosadcimpressaoappbalanca ("Infos Adicionais impressão "): the extra
// lines the automatic weighing application prints, kept in
// "infos_adicionais_impressao_app_pesagens.txt" of the server's data folder
// (the file server in client/server mode) or of the local data folder.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class Tfrminfosadcimpressaoappbalanca : public QDialog {
    Q_OBJECT
public:
    explicit Tfrminfosadcimpressaoappbalanca(QWidget* parent = nullptr);

    static inline const QString kArquivo = QStringLiteral("infos_adicionais_impressao_app_pesagens.txt");
    // The installation's data folder (PastaDados), never an empty name that
    // would put the file at the root of the disk.
    static QString Pasta();

    // The activation: the file's text (empty when there is none).
    void Carregar();
    // "Salvar": the memo replaces the file; the editor closes.
    bool Salvar();

    QPlainTextEdit* memo;
    QPushButton* btsalvar;

protected:
    void showEvent(QShowEvent* event) override;
};
