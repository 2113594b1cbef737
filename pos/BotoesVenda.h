#pragma once
// The sales screen's buttons that open tools and screens or switch the
// terminal's modes. They work on the terminal state and what it shows
// (terminal().tela), so the sales window only connects its buttons here and
// tests press them without a window. Refusals are a beep and the notice
// "Usuário não autorizado a efetuar a operação (<code>) !".
#include <QString>

#include <functional>

class Database;

// F1: the help text; with none written yet, the sales screen's keys
// (AjudaDaTelaDeVenda) to start from.
void AbrirAjuda();
// The hints of the sales screen's buttons, one a line, under a heading.
QString AjudaDaTelaDeVenda();
// F3 (right 30): the cash drawer and "ABERTURA MANUAL DA GAVETA".
void AbrirGaveta();
// CTRL+D: the service fee on or off, and the total shown again.
void AlternarTaxaServicos();
// CTRL+Q (right 6): the movement type of the next sale.
void TrocarTipoMovimento();
// The seller credited with the sales (`lbvendedor`).
void SelecionarVendedor();
// F10: price-check mode on or off (`status`).
void AlternarConsultaItem();
// CTRL+O: selling a kit's components instead of the kit (`btkit`'s glyph).
void AlternarVendaItensKit();
// Right 40: the product of the grid's current line in its editor, and the
// line rewritten from the product as it was saved (the line's discount and
// quantity kept).
void EditarProdutoDaLinha();
// The promotions: the list without lines, the editor with them.
void PromocoesDaVenda();
// Manufacturing with the lines of the sale.
void ManufaturaDaVenda();

// CTRL+T: the shift screen (right 520), the cash count (right 530) or the
// shift closed here, by `path.Ocultar_Visualizacao_Turno` and
// `path.Turno_Habilitar_Contagem`. True when the shift was closed here: the
// sales window then closes with its closing steps.
bool ResumoOuFechamentoTurno();
// Closes the open shift `numero` in one transaction: the closing moment and
// `turno_fechado`, the closing user as `codigo_func` when `codigo_func` is
// above 0, then `tambem` (the count's rows) in the same transaction. Only a
// shift still open is closed, so two windows or terminals close it once: the
// other gets false, everything rolled back, and the notice "Este turno já foi
// encerrado !". Writes no log line.
bool FecharTurno(int numero, int codigo_func = 0, const std::function<void(Database&)>& tambem = {});
// FecharTurno, then the log line "ENCERRAMENTO DE TURNO - ABERTO EM ...".
bool EncerrarTurno(int numero);

// The double click of the header's picture: the configured updater
// (`path.ATUALIZADOR_Comando`) started, if any; the caller ends the program.
void IniciarAtualizador();
