#pragma once
// A small valid note and the helpers the writer tests share: write a note,
// take the text of one group by its path under NFe, and a fixed time zone so
// that dates are written the same on every machine.
#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFeXmlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

// An NFC-e (or, with modelo 55, an NF-e to a consumer with a CPF and an
// address) of one item sold by a Simples Nacional shop in Sao Paulo, emitted
// on 4 March 2025 at 10:20:30.
qvfiscal::TNFe NotaBase(double versao = 4.00, int modelo = 65);

// The outer XML of the first element at the path ("infNFe/ide",
// "infNFe/det/imposto/ICMS") under the NFe element; "" when absent.
std::string Grupo(qvfiscal::TNFeXmlWriter& writer, const std::string& caminho);
// The number of elements named `tag` directly under the element at `caminho`.
int Conta(qvfiscal::TNFeXmlWriter& writer, const std::string& caminho, const std::string& tag);
// The alert lines that contain the text.
std::vector<std::string> AlertasCom(qvfiscal::TNFeXmlWriter& writer, const std::string& trecho);
// "TAG:%TAGNIVEL% ID:<id>/<tag>(<descricao>) - <msg>." as the default pattern writes it.
std::string LinhaAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                        const std::string& msg);

// A parameterised test's name: the letters and digits of a row's name
// ("med before 4.00" gives "medbefore400").
std::string NomeDeCaso(const char* nome);

inline const std::string Ocorrencias = "Número de ocorrências maior que o máximo permitido - Máximo ";
inline bool Contem(const std::string& texto, const std::string& trecho)
{
    return texto.find(trecho) != std::string::npos;
}
inline qvfiscal::Currency V(double v) { return qvfiscal::Currency::fromDouble(v); }
// The first item's product.
inline qvfiscal::TProd& Produto(qvfiscal::TNFe& nfe) { return nfe.Det[0].Prod; }

// Tests of the writer: the time-zone setting is fixed at "-03:00" and put
// back afterwards.
class NFeWriterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the note with a fresh writer kept in `writer`.
    qvfiscal::TNFeXmlWriter& Escreve(qvfiscal::TNFe& nfe);
    std::unique_ptr<qvfiscal::TNFeXmlWriter> writer;

private:
    qvfiscal::TQvTimeZoneConf fusoAnterior_;
};

} // namespace qvtest
