#pragma once
// Card payment through an outside card program that speaks only by files:
// the request `req/tef.txt` (Windows-1252, CR LF) is written in the
// program's folder, the program is started there and its answer
// `resp/tef.txt` (INI section [TEF]) is waited for and read into
// TRetorno_TEF. The client-account payment calls it.
#include "core/SharedRecords.h"

#include <QString>
#include <QStringList>

// Where and how the card program runs.
struct ConfiguracaoTEFArquivo {
    static constexpr int kEsperaPadrao = 180; // seconds

    QString pasta; // path.TEF_Disc_Dial_Pasta
    QString comando; // path.TEF_Disc_Dial_Comando; empty: nothing is started
    int esperaSegundos = kEsperaPadrao; // path.TEF_Disc_Dial_Espera
    QString cnpj; // sistema.cnpj, as typed

    // The workstation's and the shop's settings.
    static ConfiguracaoTEFArquivo doPrograma();

    QString arquivoRequisicao() const; // <pasta>/req/tef.txt
    QString arquivoResposta() const; // <pasta>/resp/tef.txt
};

// The request's lines in order; "documento=" and "rede=" only when given,
// "valor=" with the money text (14 characters), the CNPJ's figures only.
QStringList LinhasRequisicaoTEF(const QString& documento, const QString& rede, const QString& tipo_financiamento,
                                double valor, const QString& tipo_operacao, const QString& cnpj);

// One sale through the card program with the workstation's settings: true
// when its answer, whole (RespostaTEFCompleta) within the wait or as it
// stands at the wait's limit, carries an NSU and an authorization code for
// this amount (and this document, when the answer names one); another
// amount or document is told and logged (false). The operator can give up
// with ESC (false).
bool TEFArquivo_Venda(const QString& documento, const QString& rede, const QString& tipo_financiamento, double valor,
                      const QString& tipo_operacao);
bool TEFArquivo_Venda(const ConfiguracaoTEFArquivo& config, const QString& documento, const QString& rede,
                      const QString& tipo_financiamento, double valor, const QString& tipo_operacao);

// Whether the answer's bytes hold an outcome in section [TEF]: an
// authorization code, or an explicit refusal (a message to the operator
// that refuses, MensagemDeRecusaTEF), whether or not the last line is ended.
// A message that only asks to wait ("AGUARDE PROCESSANDO") is no outcome:
// the program is still at work. The wait takes an answer with an outcome
// once it stopped changing, and at its limit reads what is there.
bool RespostaTEFCompleta(const QByteArray& bytes);
// Whether a message to the operator ends the sale unapproved ("TRANSACAO
// NEGADA", "CANCELADA PELO OPERADOR", "ERRO DE COMUNICACAO"), letter case
// and accents aside.
bool MensagemDeRecusaTEF(const QString& mensagem);

// Reads the answer file into the record; without the file the record stays
// as it was; keys the file lacks take the record's defaults (the moments:
// the time of reading).
void TEFArquivo_LerResposta(TRetorno_TEF& retorno);
void TEFArquivo_LerResposta(const ConfiguracaoTEFArquivo& config, TRetorno_TEF& retorno);
// The same from the answer's text.
TRetorno_TEF LerRetornoTEF(const QString& texto);
// The record as "key=value" lines in the answer's order (moments as
// dd/MM/yyyy hh:mm:ss, the amount with a decimal comma).
QStringList TextoRetornoTEF(const TRetorno_TEF& retorno);
