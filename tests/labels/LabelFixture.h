#pragma once
// An empty shop on both engines with the settings rows, the program folder,
// a capture spooler that knows the printer "etiquetas", the label screens
// installed, and a preview that keeps the sheets it is shown.
#include "core/LookupTables.h"
#include "core/DataSet.h"
#include "labels/ConfigEtiquetadora.h"
#include "labels/InstalarEtiquetas.h"
#include "platform/report/PrintJob.h"
#include "printing/Etiquetas.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QFile>

namespace qvtest {

class LabelEngines : public SettingsEngines, protected PrintingDatabases {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        abrir(dbs_);
        InstalarEtiquetas();
        tbletiquetadora() = {};
        CriarCamposEtiqueta();
        qvreport::installPreview(
            [this](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { folhas_.push_back(doc); });
        setSistema("fantasia", QStringLiteral("MERCADO BOM PRECO"));
    }
    void TearDown() override
    {
        qvreport::installPreview({});
        if (HasDm()) {
            tblprod().Close();
            tblprod().SetFilter(QString());
            tblprod().SetFiltered(false);
            fechar();
        }
        SettingsEngines::TearDown();
    }

    void exec(const QString& sql) { dm().dbdados.Exec(sql); }
    // A product with its bar code and price.
    void produto(int codigo, const QString& descricao, const QString& barra, double venda, const QString& ref = {})
    {
        dm().dbdados.Exec(QStringLiteral("insert into produtos (codigo, descricao, barra, venda, ref, un, marca) "
                                         "values (?, ?, ?, ?, ?, 'UN', 'ACME')"),
                          {codigo, descricao, barra, venda, ref});
    }
    // A script-mode layout printing its literal.
    void layout(int codigo, const QString& descricao)
    {
        dm().dbdados.Exec(QStringLiteral("insert into etiquetas (codigo, descricao, ETQ_Unidade, ETQ_Temperatura, "
                                         "ETQ_Impressao_por_Script, ETQ_Modelo) values (?, ?, 0, 10, true, 1)"),
                          {codigo, descricao});
        dm().dbdados.Exec(QStringLiteral("insert into etiq1 (numero, operacao, Orientacao, fonte, MultiplicadorH, "
                                         "MultiplicadorV, SubFonte, Vertical, Horizontal, dado_fonte, dado_campo, "
                                         "dado_literal) values (?, 0, 0, '2', 1, 1, 0, 10, 20, 0, 0, ?)"),
                          {codigo, descricao});
    }
    // The product list as a screen leaves it, on `codigo`.
    void lista(int codigo, const QString& filtro = {})
    {
        AbreTabela(tblprod(), filtro, QString(), true);
        tblprod().Locate(QStringLiteral("codigo"), codigo);
    }
    QByteArray log() const
    {
        QFile f(QDir(folder_).filePath(
            QStringLiteral("qvd_log/log_%1.txt").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<qvreport::PageDocument> folhas_;
};

} // namespace qvtest
