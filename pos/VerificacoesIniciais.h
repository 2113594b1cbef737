#pragma once
// The checks of the first activation, repeated after each finishing
// attempt: the certificate's expiry warning, the repair of the company's
// sequence counters, the client flag of registered persons and the generic
// weighed product; and the workstation's cash shift.
#include <QDate>
#include <QString>

// The warning for a certificate valid to `validade` on `hoje`: 30 days ahead
// down to its last day; empty when none is due (more than 30 days left, or
// expired on or before 01/01/2013).
QString AvisoValidadeCertificado(const QDate& validade, const QDate& hoje);

// The valid-to date of the certificate `confignf.serie` names: a PKCS#12
// file opened with `confignf.senha`, or else a serial number of the user's
// store; an invalid date when it cannot be read.
QDate ValidadeCertificadoConfigurado();

class Database;

// The generic weighed product "PESAGEM DIVERSAS" (unit "UN", cost 0, price 1,
// quantity 0; the next barcode counter as its code, reference "M_" + the code
// in six figures, barcode "50" + the moment's "yyddz" in five figures + the
// code in five + the EAN-13 check figure), made the scale's product for labels
// of unknown products (`confignf.codigo_diversos_na_balanca`) in one
// transaction: its code.
int CriarProdutoPesagem(Database& banco);

// The data checks (the sales window marks the homologation title itself).
void VerificacoesIniciais();

// Finds this workstation's open shift (key computer + "_FS", or "_NF" for a
// non-fiscal terminal) or opens one; sets Terminal_numero_do_turno and
// leaves `tblpdv` on it.
void AbrirTurno();
// The shift key of this workstation.
QString ChaveTurno();
