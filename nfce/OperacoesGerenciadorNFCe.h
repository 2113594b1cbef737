#pragma once
// The operations of the other NFC-e routines that the manager's buttons
// run: the authority's query, the resolution of a pending row, the marks
// of the sale of an authorized note, the contingency resend, the cancellation, the voiding of numbers, the DANFCe,
// the voiding screen and the list report. Each acts on the current row of
// the data module's `tblnfce`, as the manager leaves it. They start with
// the routines this library has; an operation that is not filled does
// nothing. Tests replace them with scripted ones.
#include "nfce/uqrlistanfce.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ListagemNFCe {
    QString titulo; // "Relação de NFCe emitidas de " + start + " a " + end + " Modelo 65"
    QString total; // the screen's "Total R$" text
    QStringList resumo; // the CFOP summary lines, empty when there are none
    QList<LinhaListaNFCe> linhas; // the listed notes, in the list's order
};

struct OperacoesGerenciadorNFCe {
    // ConsultarNFCe (exibir, marcar_estorno): the authority's status code, 999 without one.
    std::function<int(bool exibir, bool marcar_estorno)> ConsultarNFCe;
    std::function<void(bool exibir)> ResolverPendenciaNFCe;
    // MarcarVendaDaNFCe: false when the note's sale no longer stands.
    std::function<bool()> MarcarVendaDaNFCe;
    std::function<bool()> ReenviarContingenciaNFCe;
    std::function<bool(const QString& motivo, bool exibir)> CancelarNFCe;
    // True when the number is voided or the authority says it already is.
    std::function<bool(int numero)> InutilizarNumeroPendenteNFCe;
    // The numbers missing between the first and the last listed note.
    std::function<void()> InutilizarVacanciasNFCe;
    // Prints the note loaded in the fiscal data module's NFC-e component.
    std::function<void()> ImprimirDANFCe;
    // Tfrmanular with `edtmodelo` "65", one number or a range.
    std::function<void(bool inutilizacaoemmassa)> MostrarInutilizacao;
    // Tqrlistanfce previewed.
    std::function<void(const ListagemNFCe& listagem)> PreverListagem;
};

OperacoesGerenciadorNFCe& operacoesGerenciadorNFCe();
