#include "tests/support/StandInScale.h"

#include <QTimer>

#include <cmath>

namespace qvtest {

StandInScale::StandInScale()
{
    if (pty_.aberto()) {
        notificador_ = std::make_unique<QSocketNotifier>(pty_.master(), QSocketNotifier::Read);
        connect(notificador_.get(), &QSocketNotifier::activated, this, [this] { ler(); });
    }
}

QByteArray StandInScale::peso(double kg)
{
    return '\x02' + QByteArray::number(std::lround(kg * 1000)).rightJustified(5, '0') + '\x03';
}

QByteArray StandInScale::estado(char letra) { return '\x02' + QByteArray(5, letra) + '\x03'; }

QByteArray StandInScale::bytes(const char* texto)
{
    return QByteArray(texto).replace('[', '\x02').replace(']', '\x03');
}

void StandInScale::ler()
{
    const QByteArray lido = pty_.ler();
    recebido += lido;
    for (char c : lido)
        if (c == '\x05') {
            ++enquiries;
            if (!respostas.isEmpty())
                responder(respostas.takeFirst());
        }
}

void StandInScale::responder(QList<QByteArray> pedacos)
{
    if (pedacos.isEmpty())
        return;
    pty_.escrever(pedacos.takeFirst());
    if (!pedacos.isEmpty())
        QTimer::singleShot(30, this, [this, resto = pedacos] { responder(resto); });
}

} // namespace qvtest
