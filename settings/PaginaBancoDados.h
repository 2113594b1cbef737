#pragma once
// "Banco de dados": where this workstation's shop database lives (a folder,
// or the database server), the backup options, and the manual backup, the
// repair of the database files and the reset of the grid layouts.
#include "settings/SettingsPage.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PaginaBancoDados : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaBancoDados(Tfrmconfigdados& form);

    void Carregar() override;
    // "&Salvar": reconnects by the typed settings; only when that works is
    // `path` written (and the window closes). Otherwise the message, the
    // previous connection back, `path` unchanged.
    bool Salvar() override;
    // "&Backup do banco de dados": zips of a consistent copy of the shop's
    // database (and of the XML folders with the option); true when made.
    bool Backup();
    // "&Reparar banco de dados": checks (and repairs) every database file of
    // the data folder; the files that failed.
    QStringList Reparar();
    // "Resetar a configuração das apresentação de dados (Grids de dados)".
    void ResetarGrades();
    // "Procurar servidor": fills the server and ticks client/server; the
    // installation's defaults go only into empty fields.
    void ProcurarServidor();
    // "Consultar IP do servidor" (of the stored server).
    void ConsultarIP();

    // The server scan (tests put a scan of their own here).
    std::function<QString()> procuraServidor;

    QLineEdit *edtdados, *edtpastabackup, *edtipserver, *edtbancoserver, *edtusuarioserver, *edtpwserver,
        *edtcaminho_servidor_de_arquivos;
    QCheckBox *cbbackup, *cbincluirxmlbackup, *cblocal;
    QPushButton *btdados, *btpastabackup, *btprocurar, *btconsultaip, *btbackup, *btreparar, *btresetgrid;
    QLabel* status;

    static inline const QString kCaminhoServidorPadrao = QStringLiteral("c:\\qvd\\lorvex\\dados");
};
