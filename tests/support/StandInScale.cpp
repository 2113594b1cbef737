/*
 * Plays a scale on the master end of a pseudo-terminal. Incoming bytes are searched for the
 * request; each one found takes the next scripted answer, or the default once the script is empty.
 * The frame builders only return bytes, which can be scripted as answers, sent directly or
 * repeated by the continuous timer.
 */
#include "tests/support/StandInScale.h"

#include <cmath>

namespace qvtest {

StandInScale::StandInScale()
{
    if (pty_.aberto()) {
        notificador_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Read);
        connect(notificador_.get(), &QSocketNotifier::activated, this, [this] { ler(); });
    }
    connect(&continuo_, &QTimer::timeout, this, [this] { pty_.escrever(quadroContinuo_); });
}

QByteArray StandInScale::peso(double kg)
{
    // Rounds to whole grams: 1.25 kg gives 1250 and travels as 01250. The padding never cuts, so
    // 100 kg takes six figures.
    return '\x02' + QByteArray::number(std::lround(kg * 1000)).rightJustified(5, '0') + '\x03';
}

QByteArray StandInScale::estado(char letra) { return '\x02' + QByteArray(5, letra) + '\x03'; }

QByteArray StandInScale::p03(const char* liquido, char swb, char swa, bool comChecksum)
{
    QByteArray q = QByteArray(1, '\x02') + swa + swb + '\x20' + QByteArray(liquido) + "000000" + '\x0D';
    if (!comChecksum)
        return q;
    int soma = 0;
    for (char c : q)
        soma += static_cast<unsigned char>(c) & 0x7F;
    // The outer mask matters when the sum's low bits are 0: 80h then becomes 0. Low bits of 25h
    // give 5Bh.
    return q + static_cast<char>((0x80 - (soma & 0x7F)) & 0x7F);
}

QByteArray StandInScale::urano(const char* texto) { return '\x02' + QByteArray(texto) + '\x03'; }

QByteArray StandInScale::magellan(const char* figuras) { return "S11" + QByteArray(figuras) + '\x0D'; }

QByteArray StandInScale::bytes(const char* texto)
{
    return QByteArray(texto).replace('[', '\x02').replace(']', '\x03');
}

void StandInScale::transmitir(const QByteArray& quadro, int ms)
{
    quadroContinuo_ = quadro;
    if (quadro.isEmpty())
        continuo_.stop();
    else
        continuo_.start(ms);
}

void StandInScale::ler()
{
    const QByteArray lido = pty_.ler();
    recebido += lido;
    pendente_ += lido;
    for (qsizetype i; (i = pendente_.indexOf(pedido)) >= 0;) {
        pendente_.remove(0, i + pedido.size());
        ++pedidos;
        if (!respostas.isEmpty())
            responder(respostas.takeFirst());
        else if (!respostaPadrao.isEmpty())
            pty_.escrever(respostaPadrao);
    }
    // No whole request is left here, so a tail as long as the request is enough to complete one
    // that arrived split.
    if (pendente_.size() > 64)
        pendente_ = pendente_.right(pedido.size());
}

void StandInScale::responder(QList<QByteArray> pedacos)
{
    if (pedacos.isEmpty())
        return;
    pty_.escrever(pedacos.takeFirst());
    // Passing this as context drops the pending piece if the scale is destroyed first.
    if (!pedacos.isEmpty())
        QTimer::singleShot(30, this, [this, resto = pedacos] { responder(resto); });
}

} // namespace qvtest
