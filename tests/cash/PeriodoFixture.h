#pragma once
// The reports fixture (RelatoriosFixture.h) spread over July 2024 for the
// period reports: sale 901 of shift 3 on the 5th; 1001 (an NFC-e), 1002 (an
// NF-e, type 3) and 1003 (a quote) of shift 7 on the 10th, with 1004
// reversed; 2001 of shift 8 (opened 20/07 on "CAIXA02_AB") on the 20th, a
// "Tele" sale of client 20 with two packages of product 11 sold by seller 9,
// who is no longer a user, and 2003 of that client reversed; 2002 (type 4)
// and 2005 (type 3, three lines of 0,125 at 3,333 by seller 5) without a
// shift; 2004 in August. The listed sales of the month add up to 343,25.
#include <QDialog> // before the reports fixture, which clicks in dialogs

#include "tests/cash/RelatoriosFixture.h"

namespace qvtest {

class PeriodoEngines : public RelatoriosEngines {
protected:
    void SetUp() override
    {
        RelatoriosEngines::SetUp();
        if (!dbs_)
            return;
        exec("update cupom set data='2024-07-10', hora='10:00:00'");
        exec("update cupom set data='2024-07-05' where numero=901");
        exec("insert into pdv (numero, data_abertura, hora_abertura, total, turno_fechado, nome_do_computador, "
             "codigo_func) values (8, '2024-07-20', '07:30:00', 0, true, 'CAIXA02_AB', 4)");
        exec("insert into cliente (codigo, nome) values (20, 'JOANA')");
        exec("insert into produtos (codigo, ref, descricao, un, linha, qtde, apagado) values "
             "(12, 'R12', 'CAFE CX 12', 'CX', 'EMBALAGENS', 4, false)");
        exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (12, 11, 12)");
        exec("update produtos set qtde=40 where codigo=11");
        vendaDoMes(2001, 8, 30, 2, 20, "2024-07-20", false);
        item(2001, 12, 2, 8, 15, 0, 9);
        pagamento(2001, "PIX", 30);
        vendaDoMes(2002, 0, 12, 4, 1, "2024-07-21", false);
        item(2002, 11, 1.2, 6, 10, 0, 0);
        pagamento(2002, "DINHEIRO", 12);
        vendaDoMes(2003, 8, 45, 2, 20, "2024-07-20", true);
        vendaDoMes(2004, 8, 999, 0, 1, "2024-08-01", false);
        vendaDoMes(2005, 0, 1.25, 3, 1, "2024-07-22", false);
        for (int i = 0; i < 3; ++i)
            item(2005, 11, 0.125, 2, 3.333, 0, 5);
        pagamento(1001, "DINHEIRO", 87.5);
        pagamento(1001, "CARTAO DEBITO", 12.5);
        pagamento(1002, "PIX", 150);
    }

    // Deliveries of shift 7 through three stages: "01 PREPARO" and "02 SAIU
    // P/ ENTREGA" on the panel, "03 ENTREGUE" off it. Order 1001 stands in
    // preparation, due at 18:00 (late at the clock's 18:30); order 1002 left
    // with deliverer 4 and was delivered on 14/07 at 10:00; order 901 is
    // shift 3's.
    void entregas()
    {
        exec("insert into statuspd (codigo, ordem, descricao, usar_no_painel, cor_etapa_letra, cor_etapa_fundo, "
             "cor_atraso_letra, cor_atraso_fundo) values (1, '01', 'PREPARO', true, 'clBlack', 'clYellow', 'clWhite', "
             "'clRed')");
        exec("insert into statuspd (codigo, ordem, descricao, usar_no_painel, cor_etapa_letra, cor_etapa_fundo, "
             "cor_atraso_letra, cor_atraso_fundo) values (2, '02', 'SAIU P/ ENTREGA', true, 'clNavy', 'clAqua', "
             "'clWhite', 'clMaroon')");
        exec("insert into statuspd (codigo, ordem, descricao, usar_no_painel) values (3, '03', 'ENTREGUE', false)");
        exec("update cupom set vl_frete=5, total=105 where numero=1001");
        exec("insert into cupom8 (numero, etapa, ordem, entrega_realizada) values (1001, 1, '01', false)");
        exec("insert into cupom8 (numero, etapa, ordem, entregador, data_da_entrega, hora_da_entrega, "
             "entrega_realizada) values (1002, 2, '02', 4, '2024-07-14', '10:00:00', true)");
        exec("insert into cupom8 (numero, etapa, ordem, entrega_realizada) values (901, 1, '01', false)");
        // numero, etapa, data, hora, executado
        const char* passos[] = {"1001, 1, '2024-07-15', '18:00:00', false", "1001, 2, '2024-07-15', '19:00:00', false",
                                "1001, 3, '2024-07-15', '19:30:00', false", "1002, 1, '2024-07-20', '09:00:00', true",
                                "1002, 2, '2024-07-20', '09:30:00', false", "1002, 3, null, null, false",
                                "901, 1, '2024-07-05', '11:00:00', false"};
        for (const char* p : passos)
            exec(QStringLiteral("insert into cupom7 (numero, codigo_status, data_programada, hora_programada, "
                                "executado) values (%1)")
                     .arg(QLatin1String(p)));
    }

    // A sale of the month; shift 0 leaves it without one.
    void vendaDoMes(int numero, int turno, double total, int tipo, int cliente, const char* data, bool estornada)
    {
        banco().Exec(QStringLiteral("insert into cupom (numero, turno_numero, produtos, total, tipo_de_venda, codigo, "
                                    "data, hora, venda_estornada) values (?,?,?,?,?,?,?,'11:00:00',?)"),
                     {numero, turno ? QVariant(turno) : QVariant(), total, total, tipo, cliente,
                      QDate::fromString(QString::fromLatin1(data), Qt::ISODate), estornada});
    }
};

} // namespace qvtest
