#pragma once
// What the reports screen's sales lists do with the recorded sale they
// stand on (the current row of the data module's `tblcupom`): reverse it,
// issue its NFC-e or an NF-e, load it back into the sales screen, clear its
// NFC-e link, and change the form of one of its payments. Refusals beep and
// say why; nothing is written then.
class DataSet;

// After right 510 and the question, the sale is reversed (DesfazerVenda:
// stock back, account lines gone, electronic payments cancelled, cash lines
// of type 6 or 8, `venda_estornada`, the tab, pre-sale and order items it
// paid open again). A sale whose items cannot open again is refused before
// the question. Only with `perguntarComprovante` (the
// period list's button) is the cancellation voucher offered. True when the
// sale stands reversed afterwards (the lists' counts and totals change).
bool EstornarVendaGravada(bool perguntarComprovante);
// The NFC-e of the sale with the next number, unless it has one; the sales
// screen's fiscal title gets its text and colour back afterwards.
void EmitirNFCeDaVendaGravada();
// A new NF-e document from the sale, after the question.
void EmitirNFeDaVendaGravada();
// The sale's items go back into the sale in progress; true when there was a
// sale (the reports screen and the menu that opened it then close).
bool RefazerVendaGravada();
// Clears the sale's NFC-e link (`tem_nfce`, `nfce_numero`) so that it can
// get a note again; refused while its note stands authorised.
void ResetarNFCeDaVendaGravada();
// After right 510, the payment row `cupom2` stands on takes the form the
// operator picks. The shift's cash line of that payment keeps its form.
void TrocarFormaDoPagamento(DataSet& cupom2);
