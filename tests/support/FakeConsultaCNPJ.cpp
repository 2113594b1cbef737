/*
 * Answers from public fields that a test may change at any time: captcha() draws texto into a PNG
 * and consulta() compares the typed text with that same field, so a new texto changes both sides.
 * Both look at falha first, so a failing call leaves no trace in the counter or the list.
 */
#include "tests/support/FakeConsultaCNPJ.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <stdexcept>

namespace qvtest {

namespace {

// Empties the caller's field before throwing, so one assignment fails one call, whichever method
// comes first.
void lancaSePedido(QString& falha)
{
    if (falha.isEmpty())
        return;
    const std::string texto = falha.toStdString();
    falha.clear();
    throw std::runtime_error(texto);
}

} // namespace

FakeConsultaCNPJ::FakeConsultaCNPJ()
{
    empresa.EmpresaTipo = QStringLiteral("MATRIZ");
    empresa.RazaoSocial = QStringLiteral("COMERCIO DE TESTE LTDA");
    empresa.Porte = QStringLiteral("ME");
    empresa.Abertura = QDate(2011, 3, 7);
    empresa.Fantasia = QStringLiteral("LOJA TESTE");
    empresa.Endereco = QStringLiteral("RUA DAS FLORES");
    empresa.Numero = QStringLiteral("120");
    empresa.Complemento = QStringLiteral("SALA 2");
    empresa.Bairro = QStringLiteral("CENTRO");
    empresa.Cidade = QStringLiteral("CURITIBA");
    empresa.UF = QStringLiteral("PR");
    empresa.CEP = QStringLiteral("80010-000");
    empresa.Situacao = QStringLiteral("ATIVA");
    empresa.CNAE1 = QString::fromUtf8("47.12-1-00 - Comércio varejista de mercadorias em geral");
    empresa.EndEletronico = QStringLiteral("contato@lojateste.com.br");
    empresa.Telefone = QStringLiteral("(41) 3333-4444");
    empresa.CNAE2 = {QString::fromUtf8("47.21-1-04 - Comércio varejista de doces"),
                     QString::fromUtf8("47.23-7-00 - Comércio varejista de bebidas"),
                     QString::fromUtf8("56.11-2-03 - Lanchonetes")};
}

QByteArray FakeConsultaCNPJ::captcha()
{
    lancaSePedido(falha);
    ++captchas;
    QImage figura(180, 50, QImage::Format_RGB32);
    figura.fill(QColor(0xE8, 0xF0, 0xD8));
    QPainter p(&figura);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
    // The lines start at x = 0, 23 and so on to 161, where the last would end at 191 and is
    // clipped at the edge. The text is drawn after them and stays on top.
    for (int x = 0; x < 180; x += 23)
        p.drawLine(x, 0, x + 30, 50);
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x30, 0x80));
    p.drawText(figura.rect(), Qt::AlignCenter, texto);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    return png;
}

std::optional<qvcnpj::EmpresaReceita> FakeConsultaCNPJ::consulta(const QString& cnpj, const QString& captcha)
{
    lancaSePedido(falha);
    // Recorded before the comparison, so refused queries are listed too. The match is exact:
    // "k7px2" is refused when texto is "K7PX2".
    consultas.append({cnpj, captcha});
    if (captcha != texto)
        return std::nullopt;
    return empresa;
}

} // namespace qvtest
